// An open line through a list of points (a road, a track), solid from both sides; it has no inside.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
  DD_TYPE(EdgeCollider2D)

 public:
  EdgeCollider2D();
  // The points in the collider's own coordinates (without the offset).
  const std::vector<Vec2>& Points() const { return _points; }
  void SetPoints(std::vector<Vec2> points);
  int PointCount() const { return static_cast<int>(_points.size()); }
  int EdgeCount() const { return _points.size() < 2 ? 0 : static_cast<int>(_points.size()) - 1; }

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  std::vector<Vec2> _points;
};

}  // namespace engine
