// The reward at the end of a mini-game: a burst of stars and confetti over the screen with a happy
// sound, a moment long, while the camera goes back to the drive. It sits beside the mini-game's script,
// answers only that mini-game's end, and leaves the end's announcement to reach the level as before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class MiniGameScript;

class MiniGameCelebration : public engine::Behaviour {
  DD_TYPE(MiniGameCelebration)
 public:
  static constexpr float SECONDS = 1.6f;
  static constexpr int SORTING_ORDER = 40;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void CbOnMiniGameEnded(MiniGameScript* miniGame);
  // The burst now on screen, if any.
  engine::SceneObject* Burst() const { return _burst.Get(); }

  std::string celebrateSFX;
  std::shared_ptr<engine::Sprite> star;
  int stars = 14;
  int confetti = 36;

 private:
  engine::Routine Celebrate();

  engine::Ref<engine::SceneObject> _burst;
};

}  // namespace game
