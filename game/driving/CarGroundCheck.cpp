/*
 * A beginning collision with an object that bears the road tag sets onRoad and an ending one
 * clears it. Collisions without an object, or with another tag, leave the flag as it was.
 */
#include "game/driving/CarGroundCheck.h"

#include "engine/physics/Collision2D.h"

namespace game {

DD_REGISTER_COMPONENT(CarGroundCheck)
void CarGroundCheck::Describe(engine::TypeBuilder<CarGroundCheck>& t) {
  t.Field("_roadTag", &CarGroundCheck::_roadTag);
}

void CarGroundCheck::OnCollisionBegin(const engine::Collision2D& collision) { Touch(collision, true); }
void CarGroundCheck::OnCollisionEnd(const engine::Collision2D& collision) { Touch(collision, false); }

void CarGroundCheck::Touch(const engine::Collision2D& collision, bool touching) {
  engine::SceneObject* other = collision.GameObject();
  if (other && other->CompareTag(_roadTag)) onRoad = touching;
}

}  // namespace game
