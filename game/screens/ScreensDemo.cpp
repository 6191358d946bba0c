/*
 * Starts each overlay from a button of the demo scene, without the game flow that leads to it. The
 * routines run on GameManager, the long-lived host these screens ask for, and nothing is shown
 * when it is absent.
 */
#include "game/screens/ScreensDemo.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/GameManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/OutsideLink.h"
#include "game/screens/ParentalGateScreen.h"
#include "game/screens/PrivacyPolicyScreen.h"

namespace game {

DD_REGISTER_COMPONENT(ScreensDemo)
DD_REGISTER_METHOD(ScreensDemo, ShowGameOver)
DD_REGISTER_METHOD(ScreensDemo, ShowParentalGate)
DD_REGISTER_METHOD(ScreensDemo, ShowPrivacyPolicy)
DD_REGISTER_METHOD(ScreensDemo, OpenLink)
void ScreensDemo::Describe(engine::TypeBuilder<ScreensDemo>& t) { t.Field("linkURL", &ScreensDemo::linkURL); }

engine::Routine ScreensDemo::OnSceneLoaded(SceneNodePtr) { co_return; }

void ScreensDemo::ShowGameOver() {
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(GameOverScreen::ShowScreen());
}

void ScreensDemo::ShowParentalGate() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The verdict is only logged here; a gate that was closed or could not be loaded also counts as
  // not solved.
  std::function<void(bool)> report = [](bool solved) {
    engine::Log::Line(solved ? "ScreensDemo: gate solved" : "ScreensDemo: gate not solved");
  };
  gm->StartRoutine(ParentalGateScreen::ShowScreen(std::move(report)));
}

void ScreensDemo::ShowPrivacyPolicy() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Must come before the routine starts, since CheckStatus ends at once while the key exists.
  engine::Preferences::DeleteKey(PrivacyPolicyScreen::POLICY_STATUS);
  gm->StartRoutine(PrivacyPolicyScreen::CheckStatus());
}

void ScreensDemo::OpenLink() { OutsideLink::Open(linkURL); }

}  // namespace game
