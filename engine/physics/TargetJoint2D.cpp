/*
 * Drives a Box2D mouse joint that pulls a point of the own body towards a world target.
 * BuildNative creates the joint at the anchor and then settles the target; the setters store their
 * values and pass them to the joint when it is built. ApplySpring turns frequency and damping
 * ratio into stiffness and damping, and runs again when the body's mass changes because both
 * depend on it.
 */
#include "engine/physics/TargetJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

b2MouseJoint* Mouse(b2Joint* j) { return static_cast<b2MouseJoint*>(j); }

}  // namespace

DD_REGISTER_COMPONENT(TargetJoint2D)

void TargetJoint2D::Describe(TypeBuilder<TargetJoint2D>& t) {
  // The target is a plain field: with auto-configuration on, the joint starts at its anchor instead.
  t.Base<Joint2D>()
      .Field("target", &TargetJoint2D::_target)
      .Property("autoConfigureTarget", &TargetJoint2D::AutoConfigureTarget, &TargetJoint2D::SetAutoConfigureTarget)
      .Property("maxForce", &TargetJoint2D::MaxForce, &TargetJoint2D::SetMaxForce)
      .Property("frequency", &TargetJoint2D::Frequency, &TargetJoint2D::SetFrequency)
      .Property("dampingRatio", &TargetJoint2D::DampingRatio, &TargetJoint2D::SetDampingRatio);
}

bool TargetJoint2D::BuildNative(PhysicsWorld2D& world, const JointFrame2D& f) {
  // Box2D's mouse joint pulls its second body; the first is only a placeholder.
  b2MouseJointDef def;
  def.bodyA = world.Ground();
  def.bodyB = f.bodyA;
  // Box2D takes the grabbed point of the body from the initial target, so the joint must start at
  // the anchor. The real target is set after creation.
  def.target = f.worldAnchor;
  def.maxForce = std::max(0.0f, _maxForce);
  b2LinearStiffness(def.stiffness, def.damping, _frequency, _dampingRatio, def.bodyA, def.bodyB);
  NativeState().joint = world.World().CreateJoint(&def);
  // A target given through SetTarget wins over auto-configuration, even when it was set before the
  // joint was built.
  if (_autoConfigureTarget && !_targetSet) {
    _target = {f.worldAnchor.x, f.worldAnchor.y};
  } else {
    Mouse(NativeState().joint)->SetTarget({_target.x, _target.y});
  }
  return true;
}

void TargetJoint2D::ApplySpring() {
  if (!IsBuilt()) return;
  b2MouseJoint* j = Mouse(NativeState().joint);
  float stiffness = 0, damping = 0;
  // Stiffness is mass × (2π × frequency)²: mass 1 at 5 Hz gives about 987, and mass 2 twice that.
  b2LinearStiffness(stiffness, damping, _frequency, _dampingRatio, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  WakeBodies();
}

void TargetJoint2D::OnBodyMassChanged() { ApplySpring(); }

void TargetJoint2D::SetTarget(Vec2 target) {
  _target = target;
  _targetSet = true;
  if (IsBuilt()) Mouse(NativeState().joint)->SetTarget({target.x, target.y});
}

void TargetJoint2D::SetAutoConfigureTarget(bool on) { _autoConfigureTarget = on; }

void TargetJoint2D::SetMaxForce(float force) {
  _maxForce = std::max(0.0f, force);
  if (!IsBuilt()) return;
  Mouse(NativeState().joint)->SetMaxForce(_maxForce);
  WakeBodies();
}

void TargetJoint2D::SetFrequency(float hertz) {
  _frequency = std::max(0.0f, hertz);
  ApplySpring();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  _dampingRatio = std::max(0.0f, ratio);
  ApplySpring();
}

}  // namespace engine
