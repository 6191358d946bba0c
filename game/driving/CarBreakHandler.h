// Pushes the car with a set force, in its own axes, while the ground below it is steep.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarBreakHandler : public engine::Behaviour {
  DD_TYPE(CarBreakHandler)
 public:
  void OnWake() override;
  void OnPhysicsStep() override;

  float forceAppyAngle = 10;
  engine::LayerMask layer;
  engine::Vec2 relVectorForce;

 private:
  engine::Ref<engine::ConstantForce2D> _constantForce2D;
};

}  // namespace game
