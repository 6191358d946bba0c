// Something that can take a press of the pointer: it answers with the input that took it, or none.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace game {

class IInput {
 public:
  virtual ~IInput() = default;
  virtual IInput* OnPointerDown(const engine::PointerEventData& eventData) = 0;
};

}  // namespace game
