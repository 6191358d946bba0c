// A rectangle with round ends: size is the whole extent, the ends are round along the direction.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D final : public Collider2D {
  DD_TYPE(CapsuleCollider2D)

 public:
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);
  CapsuleDirection2D Direction() const { return _direction; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vec2 _size{0.5f, 1};
  CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

}  // namespace engine
