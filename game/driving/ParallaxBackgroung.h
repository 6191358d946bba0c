// A background moved by the keyboard's horizontal axis that never strays more than a set distance
// from the camera: left behind, it jumps to the camera's far side.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ParallaxBackgroung : public engine::Behaviour {
  DD_TYPE(ParallaxBackgroung)
 public:
  void OnFrame() override;

  engine::Ref<engine::Transform> mainCameraPosition;
  float backgroundMoveSpeed = 0;
  float directionX = 0;
  float offsetByX = 0;
};

}  // namespace game
