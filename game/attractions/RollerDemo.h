// A demonstration body that rides along the points of an edge collider, one point per physics step,
// held a set distance inside the path (towards a centre point) and facing the next point. It slows the
// whole game down while it runs.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class RollerDemo : public engine::Behaviour {
  DD_TYPE(RollerDemo)
 public:
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

  engine::Ref<engine::RigidBody2D> rb;
  std::vector<engine::Vec2> pointList;
  engine::Ref<engine::EdgeCollider2D> edgeCollider2D;
  float yOffset = 1;
  engine::Ref<engine::Transform> centerPoint;
  float scale = 0.5f;
  int count = 0;
  engine::Vec2 targetpoint;
  engine::Vec2 adjustedTargetPoint;
  engine::Vec2 adjustedLookatpoint;

 private:
  void Place(bool direct);
  engine::Vec2 Adjust(engine::Vec2 p) const;
};

}  // namespace game
