#include "game/customization/OptionCycler.h"

namespace game {

// An empty list leaves current untouched, and empty entries are stepped onto but show nothing.
void OptionCycler::Step(const std::vector<engine::Ref<engine::SceneObject>>& options, int32_t& current, int32_t delta) {
  int32_t count = static_cast<int32_t>(options.size());
  if (count == 0) return;
  if (current >= 0 && current < count && options[current]) options[current]->SetActive(false);
  // Adding count before the second remainder keeps the result from going negative: with 3 entries,
  // 0 stepped by -1 gives (-1 + 3) % 3 = 2.
  current = ((current + delta) % count + count) % count;
  if (options[current]) options[current]->SetActive(true);
}

}  // namespace game
