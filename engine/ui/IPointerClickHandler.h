// Implemented by components that react when the pointer is pressed and released on the same object without dragging it
// away.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
