// A booster strip: pushes the back wheel along a set angle every physics step while it is on the strip,
// until the wheel is going fast enough.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class SpeedRamp : public engine::Behaviour {
  DD_TYPE(SpeedRamp)
 public:
  void OnWake() override;
  void OnTriggerStay(engine::Collider2D& other) override;

  float force = 3000;
  float forceAngle = 0;
  float maxVelocityForce = 30;
  // The body pushed: the first back wheel that touched the ramp.
  engine::Ref<engine::RigidBody2D> rb;

 private:
  engine::Vec3 _dir;
};

}  // namespace game
