#include "game/core/GameManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "game/plugin/PluginManager.h"

namespace game {

DD_REGISTER_COMPONENT(GameManager)
DD_REGISTER_METHOD(GameManager, OnBack)
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  t.Field("screenManager", &GameManager::screenManager)
      .Field("sceneBuilder", &GameManager::sceneBuilder)
      .Field("backButton", &GameManager::backButton)
      .Field("audioSystem", &GameManager::audioSystem)
      .Field("UI_SFX", &GameManager::UI_SFX)
      .Field("onBackSfx", &GameManager::onBackSfx);
}

GameManager* GameManager::Instance() {
  if (!instance && !_creating && engine::Runtime::Exists()) {
    _creating = true;
    // The new root registers itself when it wakes.
    auto load = engine::AssetStore::Get().InstantiateAsync(ADDRESS);
    load->OnCompleted([] { _creating = false; });
  }
  return instance.Get();
}

engine::Routine GameManager::PrepareInstance() {
  if (instance) co_return;
  Instance();
  co_await engine::Until([] { return !_creating; });
}

int GameManager::LaunchCount() { return engine::Preferences::GetInt("LAUNCH_COUNT", 0); }
void GameManager::SetLaunchCount(int count) { engine::Preferences::SetInt("LAUNCH_COUNT", count); }

void GameManager::OnWake() {
  // 1. A later copy of the root object (the first scene loaded again) removes itself.
  if (instance && instance.Get() != this) {
    engine::Destroy(&Owner());
    return;
  }
  // 2-3. Frame rate, and the visible world measured once.
  engine::Time::SetTargetFrameRate(60);
  if (engine::Camera* cam = engine::Camera::Main()) {
    float half = cam->orthographicSize;
    _screenSize = {cam->Aspect() * half * 2.0f, half};
  }
  // 4.
  instance = this;
  engine::KeepAcrossLoads(Owner());
  // 5.
  screenManager = GetComponent<ScreenManager>();
  sceneBuilder = GetComponent<SceneBuilder>();
  audioSystem = GetComponentInChildren<AudioSystem>(true);
  // 6.
  if (AudioSystem* audio = audioSystem.Get()) {
    audio->Init();
    engine::Ref<GameManager> self(this);
    audio->LoadAudioClip(onBackSfx, [self](const std::string& key) {
      if (self) self->onBackSfx = key;
    });
    for (const auto& id : UI_SFX) audio->LoadAudioClip(id, nullptr);
  }
  // 7. Counted and saved before the first scene's controller runs.
  SetLaunchCount(engine::Mathf::SaturatingAdd(LaunchCount(), 1));
  engine::Preferences::Save();
  // 8. The plugin's root woke first (it orders itself before this component).
  if (engine::Network::IsReachable()) {
    if (VorliPlugin::PluginManager* plugin = VorliPlugin::PluginManager::Instance(); plugin && plugin->MoreAppsThumb)
      plugin->MoreAppsThumb->DisplayMoreAppsThumb(plugin->moreAppsCanvas.Get(), 0);
  }
  // 9.
  StartRoutine(GameStart());
}

engine::Routine GameManager::GameStart() { co_await SceneBuilder::OnGameInit(); }

void GameManager::OnFirstFrame() { _adManager = std::make_shared<game::AdManager>(); }

void GameManager::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBack();
}

void GameManager::SetCam(engine::Camera* camera) {
  _mainCam = camera;
  if (engine::Canvas* canvas = ScreenManager::Canvas()) canvas->worldCamera = camera;
}

void GameManager::OnBack() {
  // A second press while the loading screen slides in would reach the back stack and bounce the child
  // straight back out of the scene that is loading: during a change the back action does nothing.
  if (LoadingScreen::IsChangingScene() || SceneBuilder::IsLoading()) {
    engine::Log::Line("Back ignored: a scene change is under way");
    return;
  }
  if (AudioSystem* audio = audioSystem.Get()) audio->PlayOneShot(onBackSfx);
  if (SceneDelegate* controller = SceneBuilder::CurrentSceneDelegate()) controller->OnBack();
  if (ScreenManager::OnBack()) return;
  SceneBuilder::OnBack();
}

bool GameManager::IsInternetOn() const { return engine::Runtime::Get().GetPlatform().NetworkReachable(); }

bool GameManager::RequestInterstitial() {
  if (std::chrono::system_clock::now() < _nextInterstitialAdTime) {
    if (_adManager) _adManager->ShowInterstitialAd(nullptr);
    return false;
  }
  return true;
}

}  // namespace game
