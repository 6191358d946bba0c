#include "game/driving/SlopeRay.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

std::optional<float> SlopeRay::AngleBelow(const engine::Transform& from, engine::LayerMask layers) {
  engine::Vec2 up = from.up().xy();
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(from.position().xy(), -up, LENGTH, layers);
  if (!hit) return std::nullopt;
  engine::Vec2 n = hit.normal;
  float cross = up.x * n.y - up.y * n.x;
  return std::fabs(std::atan2(cross, engine::Vec2::Dot(up, n))) * engine::RAD2DEG;
}

}  // namespace game
