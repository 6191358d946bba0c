// Base of every scene controller: prepares its scene when it is handed over and reacts to the
// application's back action while it is current.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "game/core/SceneNode.h"

namespace game {

class SceneDelegate : public engine::Behaviour {
 public:
  // Prepares the scene; the navigator waits for this routine to end.
  virtual engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) = 0;
  // Called at the start of every back action while this controller is current.
  virtual void OnBack() {}
  // Whether this scene keeps a decorated car kept across loads: the level drives the car carried in,
  // the garage keeps the one it made. Any other car still kept when a scene is handed over is removed,
  // however the garage that made it was left.
  virtual bool KeepsCar(const engine::SceneObject& /*car*/) const { return false; }
};

}  // namespace game
