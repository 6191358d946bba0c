/*
 * Carries the 2D rotation and the per-coordinate easing over to 3D vectors.
 */
#include "game/core/Vector3Extension.h"

namespace game {

engine::Vec3 Vector3Extension::Rotate2D(engine::Vec3 v, engine::Vec3 origin, float degrees) {
  engine::Vec2 r = Vector2Extension::Rotate(v.xy(), origin.xy(), degrees);
  return {r.x, r.y, 0};
}

engine::Vec3 Vector3Extension::Lerp(engine::Vec3 start, engine::Vec3 end, float alpha, const EasingFunction& easing) {
  // Clamped once up front, so all three easing calls get the same fraction; 1.5 becomes 1.
  alpha = engine::Mathf::Clamp01(alpha);
  tmp = {easing(start.x, end.x, alpha), easing(start.y, end.y, alpha), easing(start.z, end.z, alpha)};
  return tmp;
}

}  // namespace game
