/*
 * Turns a list of points into a triangle strip in world units and hands it to the draw context.
 * Drawing and bounds start from the same filtered list, in which neighbouring points differ in the
 * xy plane, because each segment needs a direction. Width, colour and the texture's u follow the
 * distance along the line, not the point's index. Draw keeps its points and distances in members
 * that it refills on each call, while the bounds use a local list.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

DD_REGISTER_COMPONENT(LineRenderer)
void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("numCornerVertices", &LineRenderer::numCornerVertices);
}

// A negative count is taken as 0; cast directly to size_t it would become an enormous size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

void LineRenderer::WorldPoints(std::vector<Vec3>& out) const {
  out.clear();
  Mat4 m = useWorldSpace ? Mat4::Identity() : GetTransform().LocalToWorld();
  for (const Vec3& p : positions) {
    Vec3 w = useWorldSpace ? p : m.MultiplyPoint(p);
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it adds up to more than 1e-6 units. Depth is ignored.
    if (out.empty() || (w.xy() - out.back().xy()).SqrLength() > 1e-12f) out.push_back(w);
  }
  // A loop is closed by repeating its first point, unless the list already ends there. Two points
  // stay an open line.
  if (loop && out.size() > 2 && (out.front().xy() - out.back().xy()).SqrLength() > 1e-12f) out.push_back(out.front());
}

Bounds LineRenderer::GetBounds() const {
  std::vector<Vec3> pts;
  WorldPoints(pts);
  // Without points the bounds shrink to the object's own position.
  if (pts.empty()) return Bounds(GetTransform().position(), {});
  Bounds b(pts.front(), {});
  for (const Vec3& p : pts) b.Encapsulate(p);
  float w = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
  b.extents = b.extents + Vec3{w, w, 0};
  return b;
}

void LineRenderer::Draw(DrawContext& context) {
  WorldPoints(_points);
  size_t n = _points.size();
  if (n < 2) return;
  _distance.assign(n, 0);
  for (size_t i = 1; i < n; ++i) _distance[i] = _distance[i - 1] + (_points[i].xy() - _points[i - 1].xy()).Length();
  float total = _distance.back() > 0 ? _distance.back() : 1;
  // Three distinct points and the repeated first make 4, the smallest closed line.
  bool closed = loop && n > 3 && _points.front() == _points.back();
  auto normalOf = [&](size_t a, size_t b) {
    Vec2 d = (_points[b].xy() - _points[a].xy()).Normalized();
    // The direction turned a quarter to the left: (1, 0) gives (0, 1).
    return Vec2{-d.y, d.x};
  };
  std::vector<DrawVertex> vertices;
  vertices.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // In a closed line the first and last points both combine the last segment's normal with the
    // first's, so the two ends of the strip meet.
    Vec2 before = i > 0 ? normalOf(i - 1, i) : (closed ? normalOf(n - 2, n - 1) : normalOf(0, 1));
    Vec2 after = i + 1 < n ? normalOf(i, i + 1) : (closed ? normalOf(0, 1) : before);
    if (i == 0 && !closed) before = after;
    Vec2 miter = (before + after).Normalized();
    // When the line doubles straight back the two normals cancel out, leaving no mitre direction.
    if (miter.SqrLength() == 0) miter = after;
    // A sharp turn would make the mitre spike; keep it within four half-widths.
    float scale = 1 / std::max(Vec2::Dot(miter, after), 0.25f);
    float t = _distance[i] / total;
    // At a right-angled turn the dot product is about 0.707, so the half-width grows by about
    // 1.414 and both segments keep their width.
    float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f * scale;
    Color c = Color::Lerp(startColor, endColor, t);
    Vec2 p = _points[i].xy();
    // Each point adds its right side first and its left side second, so point i owns vertices 2i
    // and 2i + 1; the indices below rely on this.
    vertices.push_back({p - miter * half, c, {t, 0}});
    vertices.push_back({p + miter * half, c, {t, 1}});
  }
  std::vector<int> indices;
  indices.reserve((n - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    int a = 2 * i;
    // Two triangles per segment: for i = 1 they are 2, 4, 5 and 2, 5, 3.
    indices.insert(indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
  if (numCornerVertices > 0) {
    // A disc at every point, laid over the strip, fills the outside of each turn.
    int segments = 2 * std::min(numCornerVertices, 32);
    // With numCornerVertices at 4 a disc has 8 segments, adding 9 vertices and 24 indices per
    // point; the cap of 32 limits it to 64 segments.
    for (size_t i = 0; i < n; ++i) {
      float t = _distance[i] / total;
      float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
      Color c = Color::Lerp(startColor, endColor, t);
      Vec2 p = _points[i].xy();
      int centre = static_cast<int>(vertices.size());
      vertices.push_back({p, c, {t, 0.5f}});
      for (int k = 0; k < segments; ++k) {
        float a = 2 * PI * static_cast<float>(k) / static_cast<float>(segments);
        vertices.push_back({p + Vec2{std::cos(a), std::sin(a)} * half, c, {t, 0.5f}});
        // The modulo closes the fan: with 8 segments, k = 7 joins centre + 8 back to centre + 1.
        indices.insert(indices.end(), {centre, centre + 1 + k, centre + 1 + (k + 1) % segments});
      }
    }
  }
  const Material* material = SharedMaterial().get();
  const Texture* texture = material ? material->Properties().FindTexture("_MainTex") : nullptr;
  Bounds b = GetBounds();
  Vec3 lo = b.min(), hi = b.max();
  // A line outside the view returns before MarkDrawn, so it does not count as drawn.
  if (!context.IsVisibleWorld({lo, Vec3{hi.x, lo.y}, hi, Vec3{lo.x, hi.y}})) return;
  MarkDrawn();
  context.DrawTrianglesWorld(texture, vertices, indices);
}

}  // namespace engine
