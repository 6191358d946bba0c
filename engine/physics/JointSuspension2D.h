// A wheel joint's suspension: a spring along an axis of the body, set by its frequency and damping.
#pragma once

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct JointSuspension2D {
  float dampingRatio = 0.7f;  // 0 springs freely, 1 settles without overshoot
  float frequency = 2;        // hertz; 0 lets the axis slide without a spring
  float angle = 90;           // degrees, the axis in the own body's coordinates (90 is its up)
  bool operator==(const JointSuspension2D&) const = default;

  DD_TYPE(JointSuspension2D)
};

}  // namespace engine
