/*
 * Describes a rectangle as one polygon, and has the base class rebuild it when the size really
 * changes.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

DD_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>().Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (_size == size) return;
  _size = size;
  GeometryChanged();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
  // Corners run counter-clockwise: size {2, 1} gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
  Vec2 h = _size * 0.5f;
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  out.push_back(std::move(s));
}

}  // namespace engine
