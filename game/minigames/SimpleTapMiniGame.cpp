/*
 * Shows a panel through its canvas group when a mini-game starts and passes the play click on to
 * the linked script. It listens only while enabled, and without a canvas group the showing and
 * hiding do nothing.
 */
#include "game/minigames/SimpleTapMiniGame.h"

#include "engine/ui/MethodRegistry.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(SimpleTapMiniGame)
DD_REGISTER_METHOD(SimpleTapMiniGame, CbOnPlayButtonClicked)
void SimpleTapMiniGame::Describe(engine::TypeBuilder<SimpleTapMiniGame>& t) {
  t.Field("miniGameScript", &SimpleTapMiniGame::miniGameScript);
}

void SimpleTapMiniGame::OnWake() { canvasGroup = GetComponent<engine::CanvasGroup>(); }

void SimpleTapMiniGame::OnEnabled() {
  MiniGameScript::OnMiniGameStarted.Add(this, &SimpleTapMiniGame::CbOnMingameStarted);
}

void SimpleTapMiniGame::OnDisabled() {
  MiniGameScript::OnMiniGameStarted.Remove(this, &SimpleTapMiniGame::CbOnMingameStarted);
}

void SimpleTapMiniGame::OnFirstFrame() {
  if (!canvasGroup) return;
  // Hidden by alpha instead of deactivating the object: OnDisabled would drop the subscription,
  // and the start announcement would never reach the panel.
  canvasGroup->alpha = 0;
  canvasGroup->interactable = false;
}

void SimpleTapMiniGame::CbOnMingameStarted(MiniGameScript*) {
  if (!canvasGroup) return;
  canvasGroup->alpha = 1;
  canvasGroup->interactable = true;
}

void SimpleTapMiniGame::CbOnPlayButtonClicked() {
  if (miniGameScript) miniGameScript->StopMiniGane();
}

}  // namespace game
