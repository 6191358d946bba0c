// The title scene's controller: starts the home music, and a tap on the play button or the car plays
// the click and the play animation, then moves on to car selection behind the loading screen, once per
// visit however often it is tapped. Its brush button opens the picker of the painting scenes instead.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "game/core/SceneDelegate.h"

namespace game {

class GameManager;

class HomeScene : public SceneDelegate, public engine::IPointerClickHandler {
  DD_TYPE(HomeScene)
 public:
  static inline const std::string NextSceneID = "CarSelectionScene";
  static constexpr float PLAY_TRANSITION_SECONDS = 2.1f;

  void OnWake() override;
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  // The brush button.
  void OpenPaintingPicker();

  std::string onClickSFX;
  std::string bgMusic;
  engine::Ref<engine::Animator> onPlayAnimator;

 private:
  // Runs on the root object, so it outlives this scene.
  static engine::Routine PlayTransition(std::string clickKey, engine::Ref<engine::Animator> animator);
  // The root object of the run in which the consent was last checked.
  static inline engine::Ref<GameManager> _policyCheckedFor;
};

}  // namespace game
