// The R key plays the open level again at once, as the game-over screen's replay does: behind the
// loading screen, with the level's own set-up (the car back at the start, the obstacles, the progress
// bar) and the same car.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Reset : public engine::Behaviour {
  DD_TYPE(Reset)
 public:
  void OnFrame() override;
};

}  // namespace game
