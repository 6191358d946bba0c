/*
 * Holds a line of points and hands the whole list to the collider base as one edge shape. A new
 * collider is a flat line, one unit long; setting points calls GeometryChanged.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

DD_REGISTER_COMPONENT(EdgeCollider2D)

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& t) {
  t.Base<Collider2D>().Property("points", &EdgeCollider2D::Points, &EdgeCollider2D::SetPoints);
}

EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  GeometryChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Edges;
  s.points = _points;
  out.push_back(std::move(s));
}

}  // namespace engine
