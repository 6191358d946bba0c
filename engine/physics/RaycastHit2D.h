// The result of a 2D ray cast. A ray that hits nothing has no collider and distance 0.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class RigidBody2D;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<RigidBody2D> rigidbody;  // the collider's body, empty for a static collider
  Vec2 point;                  // world position of the hit
  Vec2 normal;                 // surface normal at the hit (opposite the ray for a ray starting inside)
  float distance = 0;          // from the origin to the point
  float fraction = 0;          // distance / the ray's length

  explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace engine
