/*
 * Turns the HUD's clicks into moves through screenOrderList. Next, previous and the tab icons all
 * end in Step, which changes the counter, refreshes the buttons and then asks the controller to
 * switch screens; play goes to the scene instead. Init has to run first, since it wires the
 * buttons and hands the controller to the base class.
 */
#include "game/customization/UIHud.h"

#include <algorithm>

#include "game/customization/CarCustomizationScene.h"
#include "game/customization/UIController.h"

namespace game {

DD_REGISTER_COMPONENT(UIHud)
void UIHud::Describe(engine::TypeBuilder<UIHud>& t) {
  t.Field("playButton", &UIHud::playButton)
      .Field("prevButton", &UIHud::prevButton)
      .Field("nextButton", &UIHud::nextButton)
      .Field("screenOrderList", &UIHud::screenOrderList)
      .Field("tabButtons", &UIHud::tabButtons);
}

void UIHud::Init(game::UIController* controller) {
  UIScreen::Init(controller);
  // Set up again on every visit of the scene: one listener per button.
  if (playButton) {
    playButton->onClick.RemoveListener(this, &UIHud::OnPlayButtonClicked);
    playButton->onClick.AddListener(this, &UIHud::OnPlayButtonClicked);
  }
  if (nextButton) {
    nextButton->onClick.RemoveListener(this, &UIHud::OnNextButtonClicked);
    nextButton->onClick.AddListener(this, &UIHud::OnNextButtonClicked);
  }
  if (prevButton) {
    prevButton->onClick.RemoveListener(this, &UIHud::OnPreviousButtonClicked);
    prevButton->onClick.AddListener(this, &UIHud::OnPreviousButtonClicked);
  }
  // The lambda tests this Ref before calling, and copies i so that each button keeps its own
  // index.
  engine::Ref<UIHud> self(this);
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    if (!tabButtons[i]) continue;
    // A lambda can't be named for removal later, so the whole list is cleared; listeners added
    // elsewhere go too.
    tabButtons[i]->onClick.RemoveAllListeners();
    tabButtons[i]->onClick.AddListener([self, i] {
      if (self) self->OnTabClicked(static_cast<int32_t>(i));
    });
  }
  HandleButton();
}

void UIHud::HandleButton() {
  int32_t count = static_cast<int32_t>(screenOrderList.size());
  if (prevButton) prevButton->Owner().SetActive(_currScreenCounter > 0);
  // With four entries, next hides at counter 3. An empty list makes the limit -1, so both arrows
  // hide.
  if (nextButton) nextButton->Owner().SetActive(_currScreenCounter < count - 1);
  ShowCounter();
}

void UIHud::ShowCounter() {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    if (!tabButtons[i]) continue;
    float s = static_cast<int32_t>(i) == _currScreenCounter ? CHOSEN_TAB_SCALE : 1.0f;
    tabButtons[i]->GetTransform().SetLocalScale({s, s, s});
  }
}

void UIHud::Step(int32_t delta) {
  if (screenOrderList.empty()) return;
  int32_t last = static_cast<int32_t>(screenOrderList.size()) - 1;
  // At counter 0 a step of -1 stays at 0, and entry 0 is still requested again below.
  _currScreenCounter = std::clamp(_currScreenCounter + delta, 0, last);
  HandleButton();
  if (game::UIController* controller = UIController()) controller->SwitchScreen(screenOrderList[_currScreenCounter]);
}

void UIHud::OnNextButtonClicked() { Step(+1); }
void UIHud::OnPreviousButtonClicked() { Step(-1); }

void UIHud::OnTabClicked(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(screenOrderList.size())) return;
  // From counter 1, a click on tab 3 becomes a step of +2.
  Step(index - _currScreenCounter);
}

void UIHud::OnPlayButtonClicked() {
  if (CarCustomizationScene* scene = SceneController()) scene->LoadGameScene();
}

}  // namespace game
