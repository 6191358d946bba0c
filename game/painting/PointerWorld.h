// The primary pointer (the first touch, else the mouse) as the drawing components read it, in world
// units through the main camera.
#pragma once

#include "engine/core/Math.h"

namespace game {

class PointerWorld {
 public:
  // The engine's primary pointer is down (a touch that ended this frame is not held).
  static bool Held();
  // Pressed or released in this frame.
  static bool PressedThisFrame();
  static bool ReleasedThisFrame();
  // Screen pixels from the bottom-left corner.
  static engine::Vec2 Screen();
  // The screen position on the scene plane through the main camera; the screen position itself when
  // there is no camera.
  static engine::Vec2 Position();
  static engine::Vec2 ToWorld(engine::Vec2 screen);
};

}  // namespace game
