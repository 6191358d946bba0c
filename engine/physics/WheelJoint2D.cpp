#include "engine/physics/WheelJoint2D.h"

#include <cmath>

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

b2WheelJoint* Wheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }

float OffCentre(const b2Body* body, b2Vec2 localAnchor) { return (localAnchor - body->GetLocalCenter()).Length(); }

}  // namespace

DD_REGISTER_COMPONENT(WheelJoint2D)

void WheelJoint2D::Describe(TypeBuilder<WheelJoint2D>& t) {
  t.Base<Joint2D>()
      .Property("useMotor", &WheelJoint2D::UseMotor, &WheelJoint2D::SetUseMotor)
      .Property("motor", &WheelJoint2D::Motor, &WheelJoint2D::SetMotor)
      .Property("suspension", &WheelJoint2D::Suspension, &WheelJoint2D::SetSuspension);
}

bool WheelJoint2D::BuildNative(PhysicsWorld2D& world, const JointFrame2D& f) {
  // Box2D slides the second body's anchor along an axis fixed in the first body and lets the second turn
  // freely. The wheel is whichever body the anchor sits nearer the centre of: the connected body when the
  // joint is on the car body, the own body when the tyre carries the joint (or when it hangs from the
  // world). The other body, the chassis, holds the axis, so a spinning tyre never turns the suspension.
  bool ownIsWheel = f.toWorld || OffCentre(f.bodyA, f.localAnchorA) < OffCentre(f.bodyB, f.localAnchorB);
  b2WheelJointDef def;
  def.bodyA = ownIsWheel ? f.bodyB : f.bodyA;
  def.bodyB = ownIsWheel ? f.bodyA : f.bodyB;
  def.localAnchorA = ownIsWheel ? f.localAnchorB : f.localAnchorA;
  def.localAnchorB = ownIsWheel ? f.localAnchorA : f.localAnchorB;
  // The suspension angle is measured in the chassis's own axes.
  float a = _suspension.angle * DEG2RAD;
  def.localAxisA.Set(std::cos(a), std::sin(a));
  def.enableMotor = _useMotor;
  def.maxMotorTorque = std::max(0.0f, _motor.maxMotorTorque);
  def.motorSpeed = _motor.motorSpeed * DEG2RAD;
  def.collideConnected = f.collideConnected;
  if (_suspension.frequency > 0)
    b2LinearStiffness(def.stiffness, def.damping, _suspension.frequency, _suspension.dampingRatio, def.bodyA,
                      def.bodyB);
  NativeState().joint = world.World().CreateJoint(&def);
  return true;
}

void WheelJoint2D::ApplySpring() {
  if (!IsBuilt()) return;
  b2Joint* j = NativeState().joint;
  float stiffness = 0, damping = 0;
  if (_suspension.frequency > 0)
    b2LinearStiffness(stiffness, damping, _suspension.frequency, _suspension.dampingRatio, j->GetBodyA(),
                      j->GetBodyB());
  Wheel(j)->SetStiffness(stiffness);
  Wheel(j)->SetDamping(damping);
  WakeBodies();
}

void WheelJoint2D::OnBodyMassChanged() { ApplySpring(); }

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  _motor = motor;
  if (!IsBuilt()) return;
  b2WheelJoint* j = Wheel(NativeState().joint);
  j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
  j->SetMotorSpeed(motor.motorSpeed * DEG2RAD);
  WakeBodies();
}

void WheelJoint2D::SetUseMotor(bool on) {
  _useMotor = on;
  if (IsBuilt()) Wheel(NativeState().joint)->EnableMotor(on);
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  bool axisChanged = suspension.angle != _suspension.angle;
  _suspension = suspension;
  if (axisChanged) {
    Rebuild();  // Box2D fixes the axis when the joint is made
  } else {
    ApplySpring();
  }
}

float WheelJoint2D::JointSpeed() const {
  return IsBuilt() ? Wheel(NativeState().joint)->GetJointAngularSpeed() * RAD2DEG : 0;
}

float WheelJoint2D::JointTranslation() const {
  return IsBuilt() ? Wheel(NativeState().joint)->GetJointTranslation() : 0;
}

}  // namespace engine
