// The driving parameters of one car model, kept as a data asset that the car's template carries.
// The driving code reads them; every car's asset overrides the defaults.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarData : public engine::DataAsset {
  DD_TYPE(CarData)
 public:
  float breakDrag = 50;
  float breakTorque = 250;
  float carTorqueSpeed = 20;
  float topSpeedTimeReach = 3;
  float topSpeed = 0;
  float maxMotorTorque = 100;
  float dragValueOnNoAcceleration = 0.5f;
  float dragValueOnAcceleration = 0;
  engine::Vec2 rollerCoasterConstantForce{0, 0};
  float xConstantVelocity = 0;
  float clampConstantVelocity = 30;
  float jumpRampForce = 10;
  float speedBreakRampForce = 20;
  float motorPower = 1700;
  float maxSpeed = 80;
  float rotateForce = 0;
  float maxClampRotation = 35;
};

}  // namespace game
