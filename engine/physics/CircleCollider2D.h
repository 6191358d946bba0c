// A disc centred on the collider's origin (plus offset); a non-uniform scale uses its larger axis.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
  DD_TYPE(CircleCollider2D)

 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine
