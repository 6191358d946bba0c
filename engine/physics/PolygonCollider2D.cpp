/*
 * Hands the physics a single polygon shape copied from the stored points, and reports each
 * replacement of those points through GeometryChanged.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

namespace engine {

DD_REGISTER_COMPONENT(PolygonCollider2D)

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& t) {
  t.Base<Collider2D>().Property("points", &PolygonCollider2D::Points, &PolygonCollider2D::SetPoints);
}

PolygonCollider2D::PolygonCollider2D() {
  // A regular pentagon of radius 0.5, point up.
  for (int i = 0; i < 5; ++i) {
    // Starts at 90 degrees and steps 72 degrees counter-clockwise: i = 0 gives (0, 0.5), i = 1
    // about (-0.48, 0.15).
    float a = PI / 2 + 2 * PI * static_cast<float>(i) / 5;
    _points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  GeometryChanged();
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = _points;
  out.push_back(std::move(s));
}

}  // namespace engine
