// Shows one panel of a row of panels at a time; buttons step to the next or previous one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CustomPanelScript : public engine::Behaviour {
  DD_TYPE(CustomPanelScript)
 public:
  std::vector<engine::Ref<engine::SceneObject>> Panels;
  int32_t CurrentOption = 0;

  void ToggleNext();
  void TogglePrev();
};

}  // namespace game
