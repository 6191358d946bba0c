// Implemented by components that react when the pointer is moved while dragging the object (this handler also makes the
// object draggable).
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
