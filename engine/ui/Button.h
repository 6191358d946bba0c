// A control that calls its click listeners when it is pressed and released by the same pointer
// without the press having turned into a drag, while it is usable.
#pragma once

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Control.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/PersistentEvent.h"

namespace engine {

class Button : public Control, public IPointerClickHandler {
  DD_TYPE(Button)

 public:
  PersistentEvent<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
  // A click from code, as if pressed.
  void Press();
};

}  // namespace engine
