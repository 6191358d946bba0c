/*
 * Drives the canvas group's alpha and interactable flag from the two class-wide mini-game events.
 * A start shows the panel, the button hands the tap to the script, and the end comes back through
 * the event, which sets _ended and starts the fade.
 */
#include "game/minigames/SimpleTapMiniGame.h"

#include "engine/core/Time.h"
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
  MiniGameScript::OnMiniGameEnded.Add(this, &SimpleTapMiniGame::CbOnMiniGameEnded);
}

void SimpleTapMiniGame::OnDisabled() {
  MiniGameScript::OnMiniGameStarted.Remove(this, &SimpleTapMiniGame::CbOnMingameStarted);
  MiniGameScript::OnMiniGameEnded.Remove(this, &SimpleTapMiniGame::CbOnMiniGameEnded);
}

void SimpleTapMiniGame::OnFirstFrame() {
  if (!canvasGroup) return;
  canvasGroup->alpha = 0;
  canvasGroup->interactable = false;
}

void SimpleTapMiniGame::CbOnMingameStarted(MiniGameScript*) {
  // Once its own mini-game has ended the panel stays shut, even if another one starts.
  if (!canvasGroup || _ended) return;
  canvasGroup->alpha = 1;
  canvasGroup->interactable = true;
}

void SimpleTapMiniGame::CbOnPlayButtonClicked() {
  if (miniGameScript) miniGameScript->StopMiniGane();
}

void SimpleTapMiniGame::CbOnMiniGameEnded(MiniGameScript* miniGame) {
  // Without the null test a null argument would match an unset reference. Testing _ended keeps a
  // repeated end from starting a second fade.
  if (_ended || !miniGame || miniGame != miniGameScript.Get()) return;
  _ended = true;
  if (canvasGroup) canvasGroup->interactable = false;
  StartRoutine(FadeAway());
}

engine::Routine SimpleTapMiniGame::FadeAway() {
  // Both the stay and the fade run on real time, so a changed time scale does not stretch them. At
  // s = 0.1 alpha is 0.75.
  co_await engine::SecondsRealtime(STAY_SECONDS);
  for (float s = 0; s < FADE_SECONDS; s += engine::Time::unscaledDeltaTime()) {
    if (canvasGroup) canvasGroup->alpha = 1 - s / FADE_SECONDS;
    co_await engine::NextFrame();
  }
  if (canvasGroup) canvasGroup->alpha = 0;
}

}  // namespace game
