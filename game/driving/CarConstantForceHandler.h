// Adds a forward cruise force while the gas is held on nearly flat ground, and slows the car down on
// speed-breaker bumps.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TypeRegistry.h"
#include "game/scenes/CarData.h"

namespace game {

class Car;

class CarConstantForceHandler : public engine::Behaviour {
  DD_TYPE(CarConstantForceHandler)
 public:
  // Bumps slow the car only while it goes forwards faster than this.
  static constexpr float SPEED_BREAKER_MIN_SPEED = 5;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;
  void OnSpeedBreaker(const std::string& tag, float force);

  float forceAppyAngle = 5;
  engine::LayerMask layer;
  engine::Ref<engine::RigidBody2D> rb;
  engine::Ref<Car> carLevelmamager;

 private:
  engine::Ref<engine::ConstantForce2D> _constantForce2D;
  std::shared_ptr<CarData> _carData;
};

}  // namespace game
