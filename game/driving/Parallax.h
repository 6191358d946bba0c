// A scenery layer that moves with the camera by a share of the camera's move (0 stays in the world, 1
// moves with the camera) and jumps one picture width whenever the camera has gone past it, so the layer
// with a copy on each side tiles endlessly.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Parallax : public engine::Behaviour {
  DD_TYPE(Parallax)
 public:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  float length = 0;
  float startPos = 0;
  engine::Ref<engine::SceneObject> cam;
  float parallaxEffect = 0;
};

}  // namespace game
