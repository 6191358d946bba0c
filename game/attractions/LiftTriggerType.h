// The three zones of a lift: before it, on its platform and where the car leaves it.
#pragma once

#include <cstdint>

namespace game {

enum class LiftTriggerType : int32_t {
  START = 0,
  STOP = 1,
  END = 2,
};

}  // namespace game
