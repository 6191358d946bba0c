// Draws a line through a list of points: a strip whose width runs from startWidth to endWidth and
// whose colour runs from startColor to endColor along its length, with mitred joints, or round joints
// and ends when numCornerVertices is above 0. The material's "_MainTex", if any, is stretched along the
// line; without one the line is a plain colour.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
  DD_TYPE(LineRenderer)

 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Points are in world units; otherwise in the scene object's local space.
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  // Above 0: every point is rounded off by a disc of the line's width, this many segments to each half
  // turn, so corners and ends are round instead of notched.
  int numCornerVertices = 0;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  // Indices outside the list are ignored (Set) or read as the origin (Get).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> points);

  Bounds GetBounds() const override;
  void Draw(DrawContext& context) override;

 private:
  // The points in world units without repeats (a repeated point has no direction).
  void WorldPoints(std::vector<Vec3>& out) const;
  std::vector<Vec3> _points;
  std::vector<float> _distance;
};

}  // namespace engine
