// The HUD of the customization scene, always shown: previous and next step through the tab screens
// in a fixed order, the tab icons jump straight to one, and play takes the car into the level.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/customization/UIScreen.h"
#include "game/customization/UIScreenType.h"

namespace game {

class UIHud : public UIScreen {
  DD_TYPE(UIHud)
 public:
  static constexpr float CHOSEN_TAB_SCALE = 1.15f;

  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> prevButton;
  engine::Ref<engine::Button> nextButton;
  std::vector<UIScreenType> screenOrderList;
  // One button per entry of screenOrderList, in the same order; may be left empty.
  std::vector<engine::Ref<engine::Button>> tabButtons;

  int32_t CurrentScreenCounter() const { return _currScreenCounter; }

  void Init(game::UIController* controller) override;
  void HandleButton();
  void OnNextButtonClicked();
  void OnPreviousButtonClicked();
  void OnPlayButtonClicked();
  void OnTabClicked(int32_t index);

 private:
  void Step(int32_t delta);
  void ShowCounter();

  int32_t _currScreenCounter = 0;
};

}  // namespace game
