/*
 * Forwards the engine's pointer state and projects the pointer's screen position through the main
 * camera, which is looked up afresh on each conversion.
 */
#include "game/painting/PointerWorld.h"

#include "engine/core/Input.h"
#include "engine/render/Camera.h"

namespace game {

bool PointerWorld::Held() { return engine::Input::GetPointer(); }
bool PointerWorld::PressedThisFrame() { return engine::Input::GetPointerDown(); }
bool PointerWorld::ReleasedThisFrame() { return engine::Input::GetPointerUp(); }
engine::Vec2 PointerWorld::Screen() { return engine::Input::pointerPosition(); }

engine::Vec2 PointerWorld::ToWorld(engine::Vec2 screen) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return screen;
  // The third value is the distance from the camera to z = 0: a camera at z = -10 gives 10.
  return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->GetTransform().position().z}).xy();
}

engine::Vec2 PointerWorld::Position() { return ToWorld(Screen()); }

}  // namespace game
