/*
 * Describes a disc as one circle shape, and has the base class rebuild it when the radius really
 * changes.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

DD_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>().Property("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float radius) {
  if (_radius == radius) return;
  _radius = radius;
  GeometryChanged();
}

// The centre is left at its default, as Shapes adds the offset later.
void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.radius = _radius;
  out.push_back(std::move(s));
}

}  // namespace engine
