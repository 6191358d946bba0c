// A joint motor: the speed it drives towards and the most torque it may use to get there.
#pragma once

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct JointMotor2D {
  float motorSpeed = 0;          // degrees per second
  float maxMotorTorque = 10000;  // force × units
  bool operator==(const JointMotor2D&) const = default;

  DD_TYPE(JointMotor2D)
};

}  // namespace engine
