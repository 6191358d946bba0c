// Sits on the scene object of the car's trigger collider, so that whatever the car touches can find
// the car from the contact.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Car;

class CarColliderInfoHolder : public engine::Behaviour {
  DD_TYPE(CarColliderInfoHolder)
 public:
  engine::Ref<Car> car;
};

}  // namespace game
