// Applies a set force and torque to the body on its object in every physics step while enabled.
// The relative force is given in the body's own axes (x is the body's right, its forward on a car),
// so it turns with the body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class RigidBody2D;

class ConstantForce2D final : public Component {
  DD_TYPE(ConstantForce2D)

 public:
  Vec2 Force() const { return _force; }  // world axes
  void SetForce(Vec2 force) { _force = force; }
  Vec2 RelativeForce() const { return _relativeForce; }  // the body's axes
  void SetRelativeForce(Vec2 force) { _relativeForce = force; }
  float Torque() const { return _torque; }
  void SetTorque(float torque) { _torque = torque; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld2D;
  void Apply();

  Vec2 _force;
  Vec2 _relativeForce;
  float _torque = 0;
};

}  // namespace engine
