/*
 * Holds the settings the 2D joints share and registers each joint with the physics world while it
 * is enabled. Enabling creates the native state, and changing a setting asks the world to destroy
 * the Box2D joint and build another. Native state can exist without a Box2D joint inside it, so
 * the code tests both before using it.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

DD_REGISTER_COMPONENT(Joint2D)

void Joint2D::Describe(TypeBuilder<Joint2D>& t) {
  t.Property<Ref<RigidBody2D>>(
       "connectedBody", [](const Joint2D& j) { return j._connectedBody; },
       [](Joint2D& j, Ref<RigidBody2D> body) {
         j._connectedBody = body;
         j.Rebuild();
       })
      .Property("enableCollision", &Joint2D::EnableCollision, &Joint2D::SetEnableCollision)
      .Property("anchor", &Joint2D::Anchor, &Joint2D::SetAnchor)
      .Property("autoConfigureConnectedAnchor", &Joint2D::AutoConfigureConnectedAnchor,
                &Joint2D::SetAutoConfigureConnectedAnchor)
      .Property("connectedAnchor", &Joint2D::ConnectedAnchor, &Joint2D::SetConnectedAnchor);
}

Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
  // Uses Find and not Get, because the runtime or its physics system may be gone when a joint is
  // destroyed.
  if (_native)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveJoint(*this);
}

void Joint2D::OnEnabled() { PhysicsWorld2D::Get().AddJoint(*this); }
void Joint2D::OnDisabled() { PhysicsWorld2D::Get().RemoveJoint(*this); }

RigidBody2D* Joint2D::AttachedRigidbody() const { return GetComponent<RigidBody2D>(); }

bool Joint2D::IsJointActive() const {
  if (!_native || !_native->joint) return false;
  return _native->joint->GetBodyA()->IsEnabled() && _native->joint->GetBodyB()->IsEnabled();
}

bool Joint2D::IsBuilt() const { return _native && _native->joint; }

void Joint2D::WakeBodies() {
  if (!IsBuilt()) return;
  _native->joint->GetBodyA()->SetAwake(true);
  _native->joint->GetBodyB()->SetAwake(true);
}

// Without native state the joint is not registered, and the stored settings are read when it is
// built later.
void Joint2D::Rebuild() {
  if (_native) PhysicsWorld2D::Get().RebuildJoint(*this);
}

void Joint2D::SetConnectedBody(RigidBody2D* body) {
  if (_connectedBody.Id() == Ref<RigidBody2D>(body).Id()) return;
  _connectedBody = body;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool on) {
  if (_enableCollision == on) return;
  _enableCollision = on;
  Rebuild();
}

void Joint2D::SetAnchor(Vec2 anchor) {
  if (_anchor == anchor) return;
  _anchor = anchor;
  Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 anchor) {
  if (_connectedAnchor == anchor) return;
  _connectedAnchor = anchor;
  // With auto-configuration on, the next build overwrites this value, so a rebuild would gain
  // nothing.
  if (!_autoConfigureConnectedAnchor) Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
  if (_autoConfigureConnectedAnchor == on) return;
  _autoConfigureConnectedAnchor = on;
  Rebuild();
}

}  // namespace engine
