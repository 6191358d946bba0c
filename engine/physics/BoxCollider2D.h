// A rectangle centred on the collider's origin (plus offset).
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
  DD_TYPE(BoxCollider2D)

 public:
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vec2 _size{1, 1};
};

}  // namespace engine
