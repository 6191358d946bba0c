// Helpers on 2D colliders: copying one collider's shape onto another and a quick bounding-box test.
#pragma once

#include "engine/physics/Collider2D.h"

namespace game {

class Collider2DExtension {
 public:
  // Copies source's shape into dest (a box's size, a polygon's points, a circle's radius), when dest
  // is of exactly the same kind, and then the offset, whatever the kinds.
  static void CopyFrom(engine::Collider2D& dest, const engine::Collider2D& source);
  // Whether the two colliders' world bounding boxes meet (touching edges count). A collider outside
  // the simulation has no bounds and meets nothing.
  static bool IsOverlapping(const engine::Collider2D& a, const engine::Collider2D& b);
};

}  // namespace game
