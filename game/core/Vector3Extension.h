// One-line helpers on 3D vectors.
#pragma once

#include "engine/core/Math.h"
#include "game/core/Vector2Extension.h"

namespace game {

class Vector3Extension {
 public:
  static engine::Vec3 Clone(engine::Vec3 v) { return v; }
  static engine::Vec3 SetX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vec3 SetY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vec3 SetZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
  static engine::Vec3 SetXYZ(engine::Vec3, float x, float y, float z) { return {x, y, z}; }
  // x and y rotated about origin as Vector2Extension::Rotate does; z of the result is 0.
  static engine::Vec3 Rotate2D(engine::Vec3 v, engine::Vec3 origin, float degrees);
  static engine::Vec3 Lerp(engine::Vec3 start, engine::Vec3 end, float alpha, const EasingFunction& easing);

 private:
  static inline engine::Vec3 tmp{};
};

}  // namespace game
