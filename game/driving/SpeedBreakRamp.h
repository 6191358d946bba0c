// Gives the car one forward kick along its own axis when it reaches the ramp.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class SpeedBreakRamp : public engine::Behaviour {
  DD_TYPE(SpeedBreakRamp)
 public:
  void OnTriggerBegin(engine::Collider2D& other) override;

  engine::Ref<engine::RigidBody2D> rb;
};

}  // namespace game
