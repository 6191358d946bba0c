// Implemented by components that react when the pointer is moved beyond the drag threshold while pressed on the object.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
