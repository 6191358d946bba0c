// The component on the game's root object, which lives for the whole run: fixes the frame rate,
// measures the visible world, counts launches, wires the root's other components, hands the first
// scene to its controller, turns the back key into the back action and hosts long-lived routines.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdManager.h"

namespace game {

class ScreenManager;
class SceneBuilder;
class AudioSystem;

class GameManager : public engine::Behaviour {
  DD_TYPE(GameManager)
 public:
  // The root template's address in the asset store.
  static inline const std::string ADDRESS = "GameManager";

  // The live root component. While there is none, the first read starts creating the root object
  // from the asset store and returns empty.
  static GameManager* Instance();
  static int LaunchCount();
  static void SetLaunchCount(int count);

  engine::Vec2 ScreenSize() const { return _screenSize; }
  bool IsWideScreen() const { return _screenSize.x > 12.0f; }
  engine::Camera* MainCam() const { return _mainCam.Get(); }
  void SetCam(engine::Camera* camera);
  const std::shared_ptr<game::AdManager>& AdManager() const { return _adManager; }
  void SetAdManager(std::shared_ptr<game::AdManager> ads) { _adManager = std::move(ads); }

  void OnBack();
  bool IsInternetOn() const;
  static engine::Routine PrepareInstance();
  bool RequestInterstitial();

  void OnWake() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // Wakes before the scene's own components (the plugin root comes earlier still).
  int ExecutionOrder() const override { return -1000; }

  engine::Ref<ScreenManager> screenManager;
  engine::Ref<SceneBuilder> sceneBuilder;
  engine::Ref<engine::SceneObject> backButton;
  engine::Ref<AudioSystem> audioSystem;
  std::vector<std::string> UI_SFX;
  std::string onBackSfx;

 private:
  engine::Routine GameStart();

  static inline engine::Ref<GameManager> instance;
  static inline bool _creating = false;
  engine::Ref<engine::Camera> _mainCam;
  engine::Vec2 _screenSize;
  std::shared_ptr<game::AdManager> _adManager;
  std::chrono::system_clock::time_point _nextInterstitialAdTime = std::chrono::system_clock::time_point::min();
};

}  // namespace game
