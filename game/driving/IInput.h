// A listener that may take a pointer press offered by the input dispatcher.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace game {

class IInput {
 public:
  virtual ~IInput() = default;
  // nullptr when the press was not taken; any listener when it was.
  virtual IInput* OnPointerDown(const engine::PointerEventData& eventData) = 0;
};

}  // namespace game
