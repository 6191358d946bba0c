/*
 * Marks the wheel under a dragged wheel icon as the drop target. The target lives in statics
 * shared by all wheels: entering a wheel overwrites it, and leaving one during the drag clears it.
 */
#include "game/customization/WheelMouseOver.h"

#include "game/customization/DraableHandler.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(WheelMouseOver)
void WheelMouseOver::Describe(engine::TypeBuilder<WheelMouseOver>&) {}

void WheelMouseOver::OnFirstFrame() { _rend = GetComponentInChildren<engine::SpriteRenderer>(true); }

bool WheelMouseOver::WheelBeingDragged() {
  return DraableHandler::DRAG_STARTED && DraableHandler::DRAGOBJECTTYPE == Draggable::DragObjectType::WHEEL;
}

void WheelMouseOver::OnPointerHoverEnter() {
  if (WheelBeingDragged()) SelectObject();
}

void WheelMouseOver::OnPointerHoverExit() {
  if (WheelBeingDragged()) DeSelectObject();
}

void WheelMouseOver::OnPointerHoverOver() {
  // Only the tint is restored here; the drop target stays set for the code that handles the drop.
  if (PointerWorld::ReleasedThisFrame()) Tint(1);
}

void WheelMouseOver::SelectObject() {
  ISMOUSEOVERONWHEEL = true;
  WheelObject = &Owner();
  Tint(SELECTED_ALPHA);
}

void WheelMouseOver::DeSelectObject() {
  ISMOUSEOVERONWHEEL = false;
  WheelObject.Reset();
  Tint(1);
}

void WheelMouseOver::Tint(float alpha) {
  // Covers a tint asked for before OnFirstFrame has found the renderer.
  if (!_rend) _rend = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (engine::SpriteRenderer* rend = _rend.Get()) rend->color = {1, 1, 1, alpha};
}

}  // namespace game
