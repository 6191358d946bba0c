// The slope under a car body: a ray from a point along the body's down direction, and the angle between
// the body's up and the normal of the ground it meets.
#pragma once

#include <optional>

#include "engine/core/Transform.h"
#include "engine/scene/LayerMask.h"

namespace game {

class SlopeRay {
 public:
  static constexpr float LENGTH = 100;
  // Ray normals carry float noise: angles this close to a limit count as the limit itself.
  static constexpr float ANGLE_TOLERANCE = 1e-3f;

  // Unsigned degrees between the body's up and the ground's normal; empty when no ground lies within
  // LENGTH along the body's down direction.
  static std::optional<float> AngleBelow(const engine::Transform& from, engine::LayerMask layers);
  static bool Above(float angle, float limit) { return angle > limit + ANGLE_TOLERANCE; }
  static bool Below(float angle, float limit) { return angle < limit - ANGLE_TOLERANCE; }
};

}  // namespace game
