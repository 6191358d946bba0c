#include "game/driving/Road.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace game {

DD_REGISTER_COMPONENT(Road)
void Road::Describe(engine::TypeBuilder<Road>& t) {
  t.Base<engine::Renderer>()
      .Field("points", &Road::points)
      .Field("topTexture", &Road::topTexture)
      .Field("fillTexture", &Road::fillTexture)
      .Field("topHeight", &Road::topHeight)
      .Field("topRise", &Road::topRise)
      .Field("topTileWidth", &Road::topTileWidth)
      .Field("fillTileSize", &Road::fillTileSize)
      .Field("fillDepth", &Road::fillDepth)
      .Field("topColor", &Road::topColor)
      .Field("fillColor", &Road::fillColor)
      .Field("friction", &Road::friction);
}

void Road::OnWake() {
  auto* edge = GetComponent<engine::EdgeCollider2D>();
  if (!edge) edge = &Owner().AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints(points);
  edge->SetFriction(friction);
}

void Road::WorldPoints(std::vector<engine::Vec3>& out) const {
  out.clear();
  const engine::Transform& t = GetTransform();
  for (engine::Vec2 p : points) out.push_back(t.TransformPoint(p));
}

engine::Bounds Road::GetBounds() const {
  const engine::Transform& t = GetTransform();
  if (points.empty()) return engine::Bounds(t.position(), {});
  engine::Bounds b(t.TransformPoint(points.front()), {});
  for (engine::Vec2 local : points) {
    engine::Vec3 p = t.TransformPoint(local);
    b.Encapsulate(p + engine::Vec3{0, topRise});
    b.Encapsulate(p - engine::Vec3{0, fillDepth});
  }
  return b;
}

// Each segment hangs two sheared strips from the line: the earth, then the grass over it. The strips are
// drawn one texture repeat at a time, each piece overlapping the next by a hair, so that no seam of
// background shows between pieces; texture coordinates follow x, so the pictures run on seamlessly
// from one segment to the next.
void Road::Draw(engine::DrawContext& context) {
  std::vector<engine::Vec3>& world = _world;
  WorldPoints(world);
  if (world.size() < 2 || !context.GetCamera()) return;
  const float overlap = context.PixelsPerUnit() > 0 ? 1.5f / context.PixelsPerUnit() : 0;
  // The earth reaches below the view (or fillDepth, when that is further), never into empty sky.
  const float viewBottom = context.GetCamera()->WorldRect().y - 1;
  const float fillTop = topHeight * 0.5f;
  bool drew = false;
  // All the earth first, then all the grass: pieces of one texture in a row go out as one batch.
  for (bool grass : {false, true})
    for (size_t i = 0; i + 1 < world.size(); ++i) {
      engine::Vec3 a = world[i], b = world[i + 1];
      if (b.x <= a.x) continue;
      float depth = std::max(fillDepth, std::max(a.y, b.y) - viewBottom);
      std::array<engine::Vec3, 4> outline = {a - engine::Vec3{0, depth}, b - engine::Vec3{0, depth},
                                             b + engine::Vec3{0, topRise}, a + engine::Vec3{0, topRise}};
      if (!context.IsVisibleWorld(outline)) continue;
      drew = true;
      auto lineAt = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
      // One piece of a strip between x0 and x1, from `upper` to `lower` below the line, showing the
      // texture's rows v0 (bottom) to v1 (top) and columns u0 to u1.
      auto piece = [&](const engine::Texture2D* texture, engine::Color tint, float x0, float x1, float upper,
                       float lower, float u0, float u1, float v0, float v1) {
        float xr = std::min(x1 + overlap, b.x + overlap);
        float y0 = lineAt(x0), y1 = lineAt(xr);
        std::array<engine::Vec3, 4> quad = {engine::Vec3{x0, y0 - lower - overlap},
                                            engine::Vec3{xr, y1 - lower - overlap}, engine::Vec3{xr, y1 - upper},
                                            engine::Vec3{x0, y0 - upper}};
        if (!context.IsVisibleWorld(quad)) return;
        float ur = u1 + (xr - x1) * (u1 - u0) / std::max(x1 - x0, 1e-6f);
        context.DrawQuadWorld(texture, quad, {u0, v0, std::min(ur, 1.0f) - u0, v1 - v0}, tint);
      };
      auto columns = [&](float tile, auto&& each) {
        for (float x0 = a.x; x0 < b.x;) {
          float cell = std::floor(x0 / tile);
          float x1 = std::min(b.x, (cell + 1) * tile);
          each(x0, x1, x0 / tile - cell, x1 / tile - cell);
          if (x1 <= x0) break;
          x0 = x1;
        }
      };
      // The earth: upright, world-aligned tiles up to the lower end of the segment (quick to draw), and
      // one slanted band above them up to the line (its texture slightly squeezed towards the lower end).
      auto fill = [&](float x0, float x1, float u0, float u1) {
        float xr = std::min(x1 + overlap, b.x + overlap);
        float ya = lineAt(x0) - fillTop, yb = lineAt(xr) - fillTop;
        float lower = std::min(ya, yb);
        float bottom = std::min(viewBottom, lower - fillDepth);
        for (float y = std::floor(bottom / fillTileSize) * fillTileSize; y < lower; y += fillTileSize) {
          float y0 = std::max(y, bottom), y1 = std::min(y + fillTileSize, lower) + overlap;
          std::array<engine::Vec3, 4> tile = {engine::Vec3{x0, y0}, engine::Vec3{xr, y0}, engine::Vec3{xr, y1},
                                              engine::Vec3{x0, y1}};
          if (!context.IsVisibleWorld(tile)) continue;
          float v0 = (y0 - y) / fillTileSize;
          context.DrawQuadWorld(fillTexture.get(), tile,
                                {u0, v0, u1 - u0, std::min(1.0f, (y1 - y) / fillTileSize) - v0}, fillColor);
        }
        std::array<engine::Vec3, 4> band = {engine::Vec3{x0, lower}, engine::Vec3{xr, lower}, engine::Vec3{xr, yb},
                                            engine::Vec3{x0, ya}};
        float high = std::max(ya, yb);
        if (high <= lower || !context.IsVisibleWorld(band)) return;
        float v0 = lower / fillTileSize - std::floor(lower / fillTileSize);
        context.DrawQuadWorld(fillTexture.get(), band, {u0, v0, u1 - u0, (high - lower) / fillTileSize}, fillColor);
      };
      if (grass) {
        columns(topTileWidth, [&](float x0, float x1, float u0, float u1) {
          piece(topTexture.get(), topColor, x0, x1, -topRise, topHeight - topRise, u0, u1, 0, 1);
        });
        continue;
      }
      columns(fillTileSize, fill);
    }
  if (drew) MarkDrawn();
}

}  // namespace game
