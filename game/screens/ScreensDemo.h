// The controller of the overlay-screen showcase scene: its buttons bring up each overlay screen, so
// the screens can be tried and pictured without driving a level first.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/SceneDelegate.h"

namespace game {

class ScreensDemo : public SceneDelegate {
  DD_TYPE(ScreensDemo)
 public:
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;

  void ShowGameOver();
  void ShowParentalGate();
  // Forgets an earlier acceptance first, so the consent always shows.
  void ShowPrivacyPolicy();
  void OpenLink();

  std::string linkURL;
};

}  // namespace game
