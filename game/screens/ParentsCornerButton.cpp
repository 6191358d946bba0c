/*
 * Opens the parents' corner from home, provided nothing else is up or on its way. The routine is
 * started on the GameManager rather than on this button, so it does not depend on the button's
 * life.
 */
#include "game/screens/ParentsCornerButton.h"

#include "engine/ui/MethodRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ScreenManager.h"
#include "game/scenes/PaintingPicker.h"
#include "game/screens/ParentsCornerScreen.h"

namespace game {

DD_REGISTER_COMPONENT(ParentsCornerButton)
DD_REGISTER_METHOD(ParentsCornerButton, Open)
void ParentsCornerButton::Describe(engine::TypeBuilder<ParentsCornerButton>&) {}

void ParentsCornerButton::Open() {
  GameManager* gm = GameManager::Instance();
  // IsShown is asked besides current(), since it is already true while the picker is still being
  // brought up.
  if (!gm || ParentsCornerScreen::IsBusy() || PaintingPicker::IsShown() || ScreenManager::current() ||
      ScreenManager::IsSettingScreen() || LoadingScreen::IsChangingScene())
    return;
  gm->StartRoutine(ParentsCornerScreen::OpenThroughGate());
}

}  // namespace game
