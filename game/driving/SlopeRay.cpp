/*
 * Measures ground tilt relative to the body, not the world: a body flush with a 30 degree hill
 * reads 0, a level one 30.
 */
#include "game/driving/SlopeRay.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

std::optional<float> SlopeRay::AngleBelow(const engine::Transform& from, engine::LayerMask layers) {
  engine::Vec2 up = from.up().xy();
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(from.position().xy(), -up, LENGTH, layers);
  if (!hit) return std::nullopt;
  return engine::Vec2::Angle(up, hit.normal);
}

}  // namespace game
