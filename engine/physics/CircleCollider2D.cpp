#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (_radius == radius) return;
  _radius = radius;
  GeometryChanged();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.radius = _radius;
  out.push_back(std::move(s));
}

}  // namespace engine
