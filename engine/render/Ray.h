// A half-line from an origin along a unit direction, such as the camera ray through a screen point.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;
  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
