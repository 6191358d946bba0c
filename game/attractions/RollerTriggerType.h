// The zones along a roller coaster: where the ride starts, the two that switch the loop's track
// colliders, and where it ends.
#pragma once

#include <cstdint>

namespace game {

enum class RollerTriggerType : int32_t {
  START = 0,
  FIRSTCOLLIDER = 1,
  SECONDCOLLIDER = 2,
  END = 3,
};

}  // namespace game
