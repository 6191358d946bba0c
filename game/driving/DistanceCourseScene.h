// The controller of a distance course scene: the win and lose panels' home and retry buttons, and the
// back action. The course stops time when a panel shows; whichever way the player leaves, time runs
// again first, so the loading screen can move.
#pragma once

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "game/core/SceneDelegate.h"

namespace game {

class DistanceCourseScene : public SceneDelegate {
  DD_TYPE(DistanceCourseScene)
 public:
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  void OnBack() override;
  void OnDestroyed() override;

  // Drives the course again from its start.
  void Retry();
  // Back to the home scene, past level selection.
  void Home();

  // Played by the panels' buttons.
  std::string onClickSFX;

  void OnWake() override;

 private:
  // Plays the click and lets time run; false when the player is already on the way out.
  bool Leave();
  // The course is over once the player leaves it: its fuel loop and pending loss checks would stop
  // time again while the loading screen moves.
  static void StopCourse();

  bool _leaving = false;
};

}  // namespace game
