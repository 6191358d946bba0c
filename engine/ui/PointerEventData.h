// The event record handed to pointer hooks: where the pointer is and was pressed, how far it moved
// since the last frame, which objects it is over, pressing and dragging, and its id (a touch's finger
// id; -1 for the mouse's left button).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  static constexpr int MOUSE_LEFT = -1;

  int pointerId = MOUSE_LEFT;
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where the current press began
  Vec2 delta;          // since the last frame
  float pressure = 1;  // of a touch, as the device reports it; 1 for the mouse
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;     // the object entered last
  Ref<SceneObject> pointerPress;     // the object that took the press (its down or click handler)
  Ref<SceneObject> rawPointerPress;  // the object hit by the press, handler or not
  Ref<SceneObject> lastPress;
  Ref<SceneObject> pointerDrag;           // the object that takes the drag
  std::vector<Ref<SceneObject>> hovered;  // entered objects, innermost first
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // real time of the last click

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
