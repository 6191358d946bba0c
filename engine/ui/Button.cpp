/*
 * Sends pointer clicks and clicks from code through Press, which ignores them unless the control
 * is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace engine {

DD_REGISTER_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) { t.Base<Control>().Field("onClick", &Button::onClick); }

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(Owner().Path());
}

}  // namespace engine
