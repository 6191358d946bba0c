// A closed outline of at least three points in the collider's own coordinates, convex or not (a
// concave outline is split into triangles). Points wind either way; the outline must not cross itself.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
  DD_TYPE(PolygonCollider2D)

 public:
  PolygonCollider2D();
  const std::vector<Vec2>& Points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  std::vector<Vec2> _points;
};

}  // namespace engine
