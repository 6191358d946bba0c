// Pushes the bodies near a point away from it: full force at the point, falling off evenly to nothing
// at the radius.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ExplosionForce : public engine::Behaviour {
  DD_TYPE(ExplosionForce)
 public:
  // The scene's explosion, or nullptr.
  static ExplosionForce* Find();

  // Gives every dynamic body on the mask's layers within the radius an impulse; how many it pushed.
  int Explode(engine::Vec2 at);
  // The impulse a body's centre at this distance gets (0 at and beyond the radius).
  float ImpulseAt(float distance) const;

  float force = 10;
  float radius = 5;
  engine::LayerMask layerMask{0xFFFFFFFFu};
};

}  // namespace game
