/*
 * Walks from a touched collider to the car behind it: the tag is tested first, then the holder on
 * the collider leads to the car, its controller and its body. A missing link gives nullptr.
 */
#include "game/driving/CarContact.h"

#include "game/core/Constants.h"
#include "game/driving/Car.h"
#include "game/driving/CarColliderInfoHolder.h"
#include "game/driving/CarController.h"

namespace game {

Car* CarContact::CarOf(const engine::Collider2D& other) {
  if (!other.CompareTag(Constants::CAR_TAG)) return nullptr;
  auto* holder = other.GetComponent<CarColliderInfoHolder>();
  return holder ? holder->car.Get() : nullptr;
}

engine::RigidBody2D* CarContact::CarBodyOf(const engine::Collider2D& other) {
  Car* car = CarOf(other);
  CarController* controller = car ? car->Controller() : nullptr;
  return controller ? controller->carbody.Get() : nullptr;
}

}  // namespace game
