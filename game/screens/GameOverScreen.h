// The overlay screen that closes a driving level: a home button (the application's back action) and a
// replay button (the same level again), with a sound on the way in and one on the way out.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/IScreen.h"
#include "game/core/SceneNode.h"

namespace game {

class GameOverScreen : public IScreen {
  DD_TYPE(GameOverScreen)
 public:
  static inline const std::string ADDRESS = "GameOverScreen";
  // How long the screen stays after it was sent away (its exit animation).
  static constexpr float DESTROY_DELAY = 0.5f;

  // Brings a new game-over screen up without waiting for it; start it on a long-lived component.
  static engine::Routine ShowScreen();
  static GameOverScreen* Current() { return _instance.Get(); }
  // Forgets the kept template and sound keys (tests start several runs in one process).
  static void ResetForNewRun();

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override;
  void OnWake() override;

  std::string onStartSFX;
  std::string onEndSFX;
  std::string onClickSFX;
  engine::Ref<engine::Button> homeButton;
  engine::Ref<engine::Button> replayButton;

  static const std::string& StartKey() { return _onStartSFX; }
  static const std::string& EndKey() { return _onEndSFX; }
  static const std::string& ClickKey() { return _onClickSFX; }

 private:
  void WireButtons();
  void SetButtonsUsable(bool usable);
  void DestroyInstanceLater();

  engine::Ref<engine::Animator> _animator;
  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
  static inline std::string _onClickSFX;
  static inline engine::Ref<GameOverScreen> _instance;
  // The asset store keeps the loaded template for the run; a class-wide owner would outlive the engine.
  static inline std::weak_ptr<engine::ObjectTemplate> _screenPrefab;
};

}  // namespace game
