/*
 * Turns 2D points about a pivot and eases between two points, one coordinate at a time.
 */
#include "game/core/Vector2Extension.h"

#include <cmath>

namespace game {

engine::Vec2 Vector2Extension::Rotate(engine::Vec2 v, engine::Vec2 origin, float degrees) {
  float a = degrees * (engine::PI / 180.0f);
  float dx = v.x - origin.x;
  float dy = v.y - origin.y;
  float c = std::cos(a);
  float s = std::sin(a);
  // Turning (1, 0) about (0, 0) by 90 degrees has c = 0 and s = 1, giving (0, 1).
  return {origin.x + dx * c - dy * s, origin.y + dx * s + dy * c};
}

engine::Vec2 Vector2Extension::Lerp(engine::Vec2 start, engine::Vec2 end, float alpha, const EasingFunction& easing) {
  alpha = engine::Mathf::Clamp01(alpha);
  tmp = {easing(start.x, end.x, alpha), easing(start.y, end.y, alpha)};
  return tmp;
}

}  // namespace game
