// What a collision hook is told: the other collider and body, the relative velocity at first touch and
// the contact points. Each side of a contact gets its own view (collider is always the other one).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class RigidBody2D;
class SceneObject;

struct ContactPoint2D {
  Vec2 point;            // world position
  Vec2 normal;           // unit normal pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Collision2D {
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // this side's collider
  Ref<RigidBody2D> rigidbody;       // the other collider's body (empty for a static collider)
  Ref<RigidBody2D> otherRigidbody;  // this side's body
  // Velocity of this side relative to the other at the contact: how fast it came in. Zero at an end.
  Vec2 relativeVelocity;
  // Contact points at the begin; empty at an end.
  std::vector<ContactPoint2D> contacts;

  // The other collider's scene object, nullptr once it is destroyed.
  SceneObject* GameObject() const;
};

}  // namespace engine
