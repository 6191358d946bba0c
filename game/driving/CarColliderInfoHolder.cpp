/*
 * Registers the component and describes the car reference, the one value it carries, by name.
 */
#include "game/driving/CarColliderInfoHolder.h"

#include "game/driving/Car.h"

namespace game {

DD_REGISTER_COMPONENT(CarColliderInfoHolder)
void CarColliderInfoHolder::Describe(engine::TypeBuilder<CarColliderInfoHolder>& t) {
  t.Field("car", &CarColliderInfoHolder::car);
}

}  // namespace game
