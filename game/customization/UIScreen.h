// Base of the customization scene's screens (the tab screens and the HUD): it reports being shown and
// hidden, knows its controller and the camera that looks at the car, and tests whether the pointer is
// over the car.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "game/customization/UIEvent.h"

namespace game {

class CarCustomizationScene;
class UIController;

class UIScreen : public engine::Behaviour {
 public:
  // Raised when the screen opens or closes.
  engine::Event<UIEvent, UIScreen*> UIScreenEvent;
  engine::Ref<engine::Camera> mainCamera;

  void OnEnabled() override;
  void OnDisabled() override;
  virtual void OpenScreen();
  virtual void CloseScreen();
  virtual void SendUIEvent(UIEvent uiEvent, UIScreen* screen);
  virtual void Init(game::UIController* controller);

  game::UIController* UIController() const;
  CarCustomizationScene* SceneController() const;
  // Whether the screen has been given its controller (the first reset runs before the car exists).
  bool IsInitialised() const { return _uiController.IsSet(); }
  // A ray at the pointer, through mainCamera, against the colliders on layer "Car".
  bool IsMouseOnCarCollider() const;
  static bool IsMouseOnCarCollider(const engine::Camera* camera);

 private:
  engine::Ref<game::UIController> _uiController;
};

}  // namespace game
