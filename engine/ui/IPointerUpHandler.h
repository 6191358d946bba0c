// Implemented by components that react when the pointer is released after a press the object took.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
