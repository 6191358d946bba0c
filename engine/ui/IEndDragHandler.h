// Implemented by components that react when the pointer is released while dragging the object.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
