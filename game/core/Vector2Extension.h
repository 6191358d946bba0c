// One-line helpers on 2D vectors.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace game {

// An easing equation taking (start, end, fraction).
using EasingFunction = std::function<float(float, float, float)>;

class Vector2Extension {
 public:
  static engine::Vec2 SetX(engine::Vec2 v, float x) { return {x, v.y}; }
  static engine::Vec2 SetY(engine::Vec2 v, float y) { return {v.x, y}; }
  static engine::Vec2 SetXY(engine::Vec2, float x, float y) { return {x, y}; }
  // Rotates v about origin, counter-clockwise for positive degrees.
  static engine::Vec2 Rotate(engine::Vec2 v, engine::Vec2 origin, float degrees);
  // Each coordinate eased from start to end; alpha is clamped to 0..1. Writes and returns the scratch vector.
  static engine::Vec2 Lerp(engine::Vec2 start, engine::Vec2 end, float alpha, const EasingFunction& easing);

 private:
  static inline engine::Vec2 tmp{};
};

}  // namespace game
