/*
 * Handles wheels resting on a trigger strip. Each contact callback from a front or back wheel
 * broadcasts its tag, then pushes that wheel down.
 */
#include "game/driving/Rumbler.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/core/Constants.h"

namespace game {

DD_REGISTER_COMPONENT(Rumbler)
void Rumbler::Describe(engine::TypeBuilder<Rumbler>& t) {
  t.Field("downForce", &Rumbler::downForce).Field("reverseForce", &Rumbler::reverseForce);
}

void Rumbler::OnTriggerStay(engine::Collider2D& other) {
  engine::SceneObject& wheel = other.Owner();
  if (!wheel.CompareTag(Constants::BACK_WHEEL_TAG) && !wheel.CompareTag(Constants::FRONT_WHEEL_TAG)) return;
  if (OnSpeedBreaker.HasListeners()) OnSpeedBreaker.Invoke(wheel.tag, reverseForce);
  // Scaled by the wheel's own gravity scale: downForce 100 at scale 2 gives -200 on y, and at
  // scale 0 nothing.
  if (auto* body = wheel.GetComponent<engine::RigidBody2D>()) body->AddForce({0, -(downForce * body->GravityScale())});
}

}  // namespace game
