// A ramp that launches the car: it sets the car's upward speed so that the car rises its model's jump
// height, and plays the ramp's fold animation.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class JumpRamp : public engine::Behaviour {
  DD_TYPE(JumpRamp)
 public:
  void OnTriggerBegin(engine::Collider2D& other) override;

  engine::Ref<engine::RigidBody2D> rb;
  engine::Ref<engine::Collider2D> trampolineCollider;
  std::string animFoldAnimation;
};

}  // namespace game
