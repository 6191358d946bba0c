// What a roller-coaster ride changes on the car, saved at its start so its end can put it back.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/JointSuspension2D.h"

namespace game {

struct CarOriginalInfoHolder {
  engine::Vec2 orgConstantForce;
  engine::JointSuspension2D orgFrontWheelJointSuspension2D;
  engine::JointSuspension2D orgBackWheelJointSuspension2D;
  // Nothing is restored at the end before a start has saved it.
  bool saved = false;
};

}  // namespace game
