// Implemented by components that react when the pointer is released over the object while dragging another one.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(const PointerEventData& eventData) = 0;
};

}  // namespace engine
