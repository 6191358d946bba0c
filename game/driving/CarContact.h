// What a ramp needs to know about a contact: the car behind a collider tagged "Car".
#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace game {

class Car;

class CarContact {
 public:
  // The car whose trigger collider this is; nullptr for anything else.
  static Car* CarOf(const engine::Collider2D& other);
  // That car's body.
  static engine::RigidBody2D* CarBodyOf(const engine::Collider2D& other);
};

}  // namespace game
