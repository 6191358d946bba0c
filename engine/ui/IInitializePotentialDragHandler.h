// Implemented by components that react when the pointer is pressed on an object that can be dragged, before the
// threshold is passed.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
