// Hides the start panel that covers a menu once its button is pressed (wired in the scene).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class GameStartManager : public engine::Behaviour {
  DD_TYPE(GameStartManager)
 public:
  void SelectCarButtonPressed();

  engine::Ref<engine::SceneObject> StartPanel;
};

}  // namespace game
