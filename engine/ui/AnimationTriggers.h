// The animator triggers a control sets for its states when its transition is by animation.
#pragma once

#include <string>

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";

  DD_TYPE(AnimationTriggers)
};

}  // namespace engine
