// A box in three dimensions, for the one kind of 3D contact the game has: a trigger volume that reports
// when another 3D collider first overlaps it. There is no 3D simulation: boxes never push, fall or
// turn. The box is axis-aligned; it follows its object's world position and scale, not its rotation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class BoxCollider3D final : public Component {
  DD_TYPE(BoxCollider3D)

 public:
  struct Box {
    Vec3 min;
    Vec3 max;
  };

  // The box's centre in the object's own coordinates, and its size along the three axes.
  Vec3 center;
  Vec3 size{1, 1, 1};
  // A trigger reports overlaps to the behaviours of both objects; two solid boxes do not meet.
  bool isTrigger = false;

  // Where the box lies in the world now.
  Box WorldBox() const;
  // The two boxes share some volume (touching faces do not count).
  bool Overlaps(const BoxCollider3D& other) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
