/*
 * Shared behaviour of the screens: enabling or disabling one raises UIScreenEvent with the screen
 * itself as the sender. Init stores the controller, through which the scene and its camera are
 * reached, so SceneController returns null until then.
 */
#include "game/customization/UIScreen.h"

#include "engine/physics/Physics2D.h"
#include "game/core/Constants.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/UIController.h"
#include "game/painting/PointerWorld.h"

namespace game {

void UIScreen::OnEnabled() { OpenScreen(); }
void UIScreen::OnDisabled() { CloseScreen(); }

void UIScreen::OpenScreen() {
  if (UIScreenEvent.HasListeners()) UIScreenEvent.Invoke(UIEvent::OpenScreen, this);
}

void UIScreen::CloseScreen() {
  if (UIScreenEvent.HasListeners()) UIScreenEvent.Invoke(UIEvent::CloseScreen, this);
}

void UIScreen::SendUIEvent(UIEvent uiEvent, UIScreen* screen) { UIScreenEvent.Invoke(uiEvent, screen); }

void UIScreen::Init(game::UIController* controller) {
  // Must come before the next line, because SceneController reads the stored controller.
  _uiController = controller;
  CarCustomizationScene* scene = SceneController();
  // Without a scene the camera is cleared, and the pointer test then answers false.
  mainCamera = scene ? scene->gameCamera : engine::Ref<engine::Camera>();
}

game::UIController* UIScreen::UIController() const { return _uiController.Get(); }

CarCustomizationScene* UIScreen::SceneController() const {
  game::UIController* controller = _uiController.Get();
  return controller ? controller->SceneController() : nullptr;
}

bool UIScreen::IsMouseOnCarCollider() const { return IsMouseOnCarCollider(mainCamera.Get()); }

// Static, so it can test through a camera of the caller's choice; the member overload passes
// mainCamera.
bool UIScreen::IsMouseOnCarCollider(const engine::Camera* camera) {
  if (!camera) return false;
  engine::Vec2 screen = PointerWorld::Screen();
  engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  // The orthographic camera looks straight along z, so the ray's direction in the plane is zero and
  // the cast tests the point under the pointer.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(
      ray.origin.xy(), ray.direction.xy(), engine::Physics2D::INFINITE_DISTANCE, Constants::GetCarLayerMask());
  return static_cast<bool>(hit);
}

}  // namespace game
