/*
 * Registers with the physics world while enabled; Apply, open to the world as a friend, then
 * passes the non-zero forces to the body.
 */
#include "engine/physics/ConstantForce2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

DD_REGISTER_COMPONENT(ConstantForce2D)

void ConstantForce2D::Describe(TypeBuilder<ConstantForce2D>& t) {
  t.Field("force", &ConstantForce2D::_force)
      .Field("relativeForce", &ConstantForce2D::_relativeForce)
      .Field("torque", &ConstantForce2D::_torque);
}

void ConstantForce2D::OnEnabled() { PhysicsWorld2D::Get().AddConstantForce(*this); }
void ConstantForce2D::OnDisabled() { PhysicsWorld2D::Get().RemoveConstantForce(*this); }

void ConstantForce2D::Apply() {
  // The body is looked up at each call, so it may be added or removed while this component stays
  // enabled.
  RigidBody2D* rb = GetComponent<RigidBody2D>();
  if (!rb) return;
  if (_force != Vec2{}) rb->AddForce(_force);
  if (_relativeForce != Vec2{}) rb->AddRelativeForce(_relativeForce);
  if (_torque != 0) rb->AddTorque(_torque);
}

}  // namespace engine
