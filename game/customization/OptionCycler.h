// What the two option cyclers share: one entry of a list shown at a time, stepped round and round.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"

namespace game {

class OptionCycler {
 public:
  // Hides the entry at current, steps by delta (after the last back to the first and the other way
  // round) and shows the entry reached.
  static void Step(const std::vector<engine::Ref<engine::SceneObject>>& options, int32_t& current, int32_t delta);
};

}  // namespace game
