// Shows one tab screen of the customization scene at a time, keeps the HUD shown, passes every
// screen's open and close event on, and resets the tabs on the back key.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/ScreenData.h"
#include "game/customization/UIEvent.h"
#include "game/customization/UIScreen.h"
#include "game/customization/UIScreenType.h"

namespace game {

class CarCustomizationScene;

class UIController : public engine::Behaviour {
  DD_TYPE(UIController)
 public:
  // Every screen event, passed on for any listener.
  static inline engine::Event<UIEvent, UIScreen*> OnUIScreenEvent;

  engine::Ref<UIScreen> alwaysActiveScreen;
  UIScreenType initialScreen = UIScreenType::None;
  std::vector<ScreenData> screenData;

  UIScreen* PreviousScreen() const { return _previousScreen.Get(); }
  UIScreen* CurrentScreen() const { return _currentScreen.Get(); }
  CarCustomizationScene* SceneController() const { return _sceneController.Get(); }

  // Called by the scene controller once the car exists: every screen sets itself up.
  void Init(CarCustomizationScene* sceneController);
  void SetDefault();
  void SwitchScreen(UIScreenType type);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void OnScreenEvent(UIEvent uiEvent, UIScreen* screen);

  engine::Ref<CarCustomizationScene> _sceneController;
  engine::Ref<UIScreen> _previousScreen;
  engine::Ref<UIScreen> _currentScreen;
};

}  // namespace game
