/*
 * Switches between the tab screens and passes their events on to its own listeners. Init hands the
 * controller to the screens, the first frame opens the initial one, and SwitchScreen then moves
 * between them by activating and deactivating their objects. Escape returns to the initial state.
 * The always active screen is set up and shown here but takes no part in switching.
 */
#include "game/customization/UIController.h"

#include "engine/core/Input.h"
#include "game/customization/CarCustomizationScene.h"

namespace game {

DD_REGISTER_COMPONENT(UIController)
void UIController::Describe(engine::TypeBuilder<UIController>& t) {
  t.Field("alwaysActiveScreen", &UIController::alwaysActiveScreen)
      .Field("initialScreen", &UIController::initialScreen)
      .Field("screenData", &UIController::screenData);
}

// Subscribes to the screens in screenData; the always active one is not relayed unless it is
// listed there too.
void UIController::OnEnabled() {
  for (ScreenData& data : screenData)
    if (UIScreen* screen = data.screen.Get()) screen->UIScreenEvent.Add(this, &UIController::OnScreenEvent);
}

void UIController::OnDisabled() {
  for (ScreenData& data : screenData)
    if (UIScreen* screen = data.screen.Get()) screen->UIScreenEvent.Remove(this, &UIController::OnScreenEvent);
}

void UIController::OnScreenEvent(UIEvent uiEvent, UIScreen* screen) {
  if (OnUIScreenEvent.HasListeners()) OnUIScreenEvent.Invoke(uiEvent, screen);
}

void UIController::Init(CarCustomizationScene* sceneController) {
  // Set before the screens are initialised, because their own Init may already ask the controller
  // for the scene.
  _sceneController = sceneController;
  for (ScreenData& data : screenData)
    if (UIScreen* screen = data.screen.Get()) screen->Init(this);
  if (UIScreen* hud = alwaysActiveScreen.Get()) hud->Init(this);
}

void UIController::OnFirstFrame() { SetDefault(); }

void UIController::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) SetDefault();
}

void UIController::SetDefault() {
  // Hides every listed screen, not just the current one: on the first frame no current screen is
  // known yet, and some may be authored as active.
  for (ScreenData& data : screenData)
    if (UIScreen* screen = data.screen.Get()) screen->Owner().SetActive(false);
  SwitchScreen(initialScreen);
  if (UIScreen* hud = alwaysActiveScreen.Get()) hud->Owner().SetActive(true);
}

void UIController::SwitchScreen(UIScreenType type) {
  if (UIScreen* current = _currentScreen.Get()) {
    current->Owner().SetActive(false);
    // Recorded only when a screen was showing, so switching from None keeps the earlier value.
    _previousScreen = current;
  }
  // Cleared first, so that None or a type without an entry leaves no current screen.
  _currentScreen.Reset();
  if (type == UIScreenType::None) return;
  // With several entries of the same type, the last one stays current.
  for (ScreenData& data : screenData) {
    if (data.type != type || !data.screen) continue;
    data.screen->Owner().SetActive(true);
    _currentScreen = data.screen;
  }
}

}  // namespace game
