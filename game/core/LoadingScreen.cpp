/*
 * Covers a scene change or another task with an overlay screen. The static routines load the
 * template, hand the new screen to ScreenManager, do the work and then set an empty screen so that
 * this one leaves. OnEnter and OnExit play the sound and animation and hold the routine for the
 * transition. The sound keys and the count of running changes are static, so successive screens
 * share them.
 */
#include "game/core/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"

namespace game {

DD_REGISTER_COMPONENT(LoadingScreen)
void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& t) {
  DescribeScreen(t);
  t.Field("text", &LoadingScreen::text).Field("onStartSFX", &LoadingScreen::onStartSFX).Field("onEndSFX", &LoadingScreen::onEndSFX);
}

engine::Routine LoadingScreen::ShowNew(bool* shown) {
  auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
  co_await load;
  *shown = false;
  if (!load->Result()) co_return;  // the change still happens, uncovered
  _instance = ScreenManager::Instantiate<LoadingScreen>(*load->Result());
  if (!_instance) {
    engine::Log::Write("Template ", ADDRESS, " has no LoadingScreen");
    co_return;
  }
  *shown = true;
  co_await ScreenManager::SetScreenAsync(_instance);
}

engine::Routine LoadingScreen::LoadScene(SceneNodePtr sceneNode) {
  // One change per visit of a scene, however many taps asked for it.
  if (!SceneBuilder::BeginLoadingChange()) co_return;
  SceneChange change;
  // A change that ends in the scene it started from (the load failed) gives the scene its controls back.
  struct Ended {
    int visit;
    // Runs however the routine ends, with the visit noted at the start rather than the one current
    // by then.
    ~Ended() { SceneBuilder::EndChange(visit); }
  } ended{SceneBuilder::Visit()};
  bool shown = false;
  co_await ShowNew(&shown);
  co_await engine::NextFrame();
  co_await SceneBuilder::LoadSceneAsync(sceneNode);
  co_await engine::NextFrame();
  // Skipped when no loading screen came up, so that another screen is not dismissed in its place.
  if (shown) co_await ScreenManager::SetScreenAsync(nullptr);
}

engine::Routine LoadingScreen::DoTask(engine::Routine task) {
  // Holds off the back action while the task runs, though no scene change is claimed here.
  SceneChange change;
  bool shown = false;
  co_await ShowNew(&shown);
  co_await std::move(task);
  if (shown) co_await ScreenManager::SetScreenAsync(nullptr);
}

void LoadingScreen::OnWake() {
  _animator = GetComponent<engine::Animator>();
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  // The key stays empty after a failed load, so the next loading screen tries again; until it
  // arrives, PlayOneShot ignores it.
  if (_onStartSFX.empty()) audio->LoadAudioClip(onStartSFX, [](const std::string& key) { _onStartSFX = key; });
  if (_onEndSFX.empty()) audio->LoadAudioClip(onEndSFX, [](const std::string& key) { _onEndSFX = key; });
}

engine::Routine LoadingScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas> canvas) {
  engine::Ref<LoadingScreen> self(this);
  if (canvas) {
    Owner().SetParent(&canvas->Owner(), true);
    Owner().SetSiblingIndex(1);
  }
  SetIsActive(true);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(_onStartSFX);
  if (_animator) _animator->SetTrigger(In);
  // The wait is a fixed 1.1 seconds, with or without an animator.
  co_await engine::Seconds(TRANSITION_SECONDS);
}

engine::Routine LoadingScreen::OnExit(engine::Ref<IScreen>) {
  engine::Ref<LoadingScreen> self(this);
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(_onEndSFX);
  if (_animator) _animator->SetTrigger(Out);
  co_await engine::Seconds(TRANSITION_SECONDS);
  // The screen may be destroyed during the wait, so the reference is tested before a member is
  // touched.
  if (self) SetIsActive(false);
}

}  // namespace game
