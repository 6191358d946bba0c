// The overlay screen that covers every scene change a player triggers: slides in, hides the switch,
// slides out again once the new scene's controller has prepared it.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/IScreen.h"
#include "game/core/SceneNode.h"

namespace game {

class LoadingScreen : public IScreen {
  DD_TYPE(LoadingScreen)
 public:
  static inline const std::string ADDRESS = "LoadingScreen";
  static constexpr float TRANSITION_SECONDS = 1.1f;

  // Changes to the node's scene behind a fresh loading screen; callers run it on the root object.
  static engine::Routine LoadScene(SceneNodePtr sceneNode);
  // Runs a task behind a loading screen.
  static engine::Routine DoTask(engine::Routine task);
  static LoadingScreen* Current() { return _instance.Get(); }

  // True from the start of a player's scene change until its loading screen has gone again; the back
  // action waits for the change to end rather than starting a second one.
  static bool IsChangingScene() { return _changes > 0; }
  // Marks a scene change as under way for as long as it lives (a routine holding one may end early).
  class SceneChange {
   public:
    SceneChange() { ++_changes; }
    ~SceneChange() { --_changes; }
    SceneChange(const SceneChange&) = delete;
    SceneChange& operator=(const SceneChange&) = delete;
  };

  engine::Routine OnEnter(engine::Ref<IScreen> prev, engine::Ref<engine::Canvas> canvas) override;
  engine::Routine OnExit(engine::Ref<IScreen> next) override;
  bool OnBack() override { return true; }
  void OnWake() override;

  engine::Ref<engine::Text> text;
  std::string onStartSFX;
  std::string onEndSFX;

 private:
  // Brings a new loading screen in; false when its template could not be had.
  static engine::Routine ShowNew(bool* shown);
  engine::Ref<engine::Animator> _animator;
  static inline std::string _onStartSFX;
  static inline std::string _onEndSFX;
  static inline engine::Ref<LoadingScreen> _instance;
  static inline int _changes = 0;
  static inline const int In = engine::Animator::StringToHash("In");
  static inline const int Out = engine::Animator::StringToHash("Out");
};

}  // namespace game
