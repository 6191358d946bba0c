#include "game/painting/PointerWorld.h"

#include "engine/core/Input.h"
#include "engine/render/Camera.h"

namespace game {

bool PointerWorld::Held() { return engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0; }

bool PointerWorld::PressedThisFrame() {
  if (engine::Input::GetMouseButtonDown(0)) return true;
  return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool PointerWorld::ReleasedThisFrame() {
  if (engine::Input::GetMouseButtonUp(0)) return true;
  if (engine::Input::touchCount() == 0) return false;
  engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
  return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

engine::Vec2 PointerWorld::Screen() {
  return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
}

engine::Vec2 PointerWorld::ToWorld(engine::Vec2 screen) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return screen;
  return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->GetTransform().position().z}).xy();
}

engine::Vec2 PointerWorld::Position() { return ToWorld(Screen()); }

}  // namespace game
