// Base of every scene controller: prepares its scene when it is handed over and reacts to the
// application's back action while it is current.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/core/SceneNode.h"

namespace game {

class SceneDelegate : public engine::Behaviour {
 public:
  // Prepares the scene; the navigator waits for this routine to end.
  virtual engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) = 0;
  // Called at the start of every back action while this controller is current.
  virtual void OnBack() {}
};

}  // namespace game
