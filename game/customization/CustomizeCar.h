// Shows one car of a row of cars at a time; buttons step to the next or previous one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CustomizeCar : public engine::Behaviour {
  DD_TYPE(CustomizeCar)
 public:
  std::vector<engine::Ref<engine::SceneObject>> Cars;
  int32_t CurrentOption = 0;

  void ToggleNext();
  void TogglePrev();
};

}  // namespace game
