#include "game/scenes/HomeScene.h"

#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "game/scenes/PaintingPicker.h"
#include "game/screens/PrivacyPolicyScreen.h"

namespace game {

DD_REGISTER_COMPONENT(HomeScene)
DD_REGISTER_METHOD(HomeScene, OpenPaintingPicker)
void HomeScene::Describe(engine::TypeBuilder<HomeScene>& t) {
  t.Field("onClickSFX", &HomeScene::onClickSFX)
      .Field("bgMusic", &HomeScene::bgMusic)
      .Field("onPlayAnimator", &HomeScene::onPlayAnimator);
}

void HomeScene::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<HomeScene> self(this);
  audio->LoadAudioClip(onClickSFX, [self](const std::string& key) {
    if (self) self->onClickSFX = key;
  });
  audio->LoadBGMusic(bgMusic, AudioSystem::PlayLoadedMusic());
}

engine::Routine HomeScene::OnSceneLoaded(SceneNodePtr) {
  co_await engine::NextFrame();
  // The privacy-policy consent is asked for the first time the title is shown in a run, before the
  // child can tap anything; the root object lives for the run, so it marks the run.
  GameManager* gm = GameManager::Instance();
  if (!gm || _policyCheckedFor == engine::Ref<GameManager>(gm)) co_return;
  _policyCheckedFor = gm;
  gm->StartRoutine(PrivacyPolicyScreen::CheckStatus());
}

void HomeScene::OnPointerClick(const engine::PointerEventData&) {
  // Only the play button and the car take the tap (the sky and the sun do not), and only the first tap
  // of a visit starts the play transition: a double tap plays one click and goes to car selection once.
  GameManager* gm = GameManager::Instance();
  if (!gm || !SceneBuilder::ClaimChange()) return;
  gm->StartRoutine(PlayTransition(onClickSFX, onPlayAnimator));
}

void HomeScene::OpenPaintingPicker() {
  // Not over another screen (the consent comes first) nor once the child is on the way elsewhere.
  GameManager* gm = GameManager::Instance();
  if (!gm || PaintingPicker::IsShown() || ScreenManager::current() || ScreenManager::IsSettingScreen() ||
      LoadingScreen::IsChangingScene())
    return;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(onClickSFX);
  gm->StartRoutine(PaintingPicker::ShowScreen());
}

engine::Routine HomeScene::PlayTransition(std::string clickKey, engine::Ref<engine::Animator> animator) {
  // The change begins with the click: back during the animation would pop the node just pushed.
  LoadingScreen::SceneChange change;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(clickKey);
  SceneNodePtr next = MakeSceneNode(NextSceneID, false);
  SceneBuilder::SaveSceneNode();
  if (animator) animator->Play("onPlay");
  co_await engine::Seconds(PLAY_TRANSITION_SECONDS);
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(LoadingScreen::LoadScene(next));
}

}  // namespace game
