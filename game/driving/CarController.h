// The car body: its rigid body and the two wheel joints (the driven back wheel and the front wheel).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarController : public engine::Behaviour {
  DD_TYPE(CarController)
 public:
  engine::Ref<engine::RigidBody2D> carbody;
  engine::Ref<engine::WheelJoint2D> motorWheel;
  engine::Ref<engine::WheelJoint2D> frontWheel;

  void OnWake() override { carbody = GetComponent<engine::RigidBody2D>(); }
};

}  // namespace game
