// Sorts a scene object's renderers and its descendants' as one unit: the group takes the place its
// own sorting layer and order give it among other renderers, and inside the group its renderers sort
// among themselves. Groups nest.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class SortingGroup final : public Component {
  DD_TYPE(SortingGroup)

 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace engine
