// A balloon on a string: its body's target joint is pulled after a moving object every frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class BaloonFollow : public engine::Behaviour {
  DD_TYPE(BaloonFollow)
 public:
  void OnFirstFrame() override;
  void OnFrame() override;

  engine::Ref<engine::TargetJoint2D> targryJoint;
  engine::Ref<engine::Transform> target;
};

}  // namespace game
