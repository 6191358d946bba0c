/*
 * Rectangles go from local space to world space through their transform, then to screen pixels
 * through the current canvas, and reach the drawing context as quads or clip rectangles. The
 * canvas has to be set before drawing for its scale and placement to apply; without one, world x
 * and y pass as pixels at scale 1.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 UIRenderer::ToScreen(Vec3 world) const { return _canvas ? _canvas->WorldToScreen(world) : Vec2{world.x, world.y}; }

float UIRenderer::PixelsPerUnit() const { return _canvas ? _canvas->scaleFactor() : 1; }

void UIRenderer::DrawQuad(const Texture* texture, const std::array<Vec3, 4>& c, Rect uv, Color tint) {
  // The drawing context takes bottom-left, bottom-right, top-right, top-left.
  _context.DrawQuad(texture, {ToScreen(c[0]), ToScreen(c[3]), ToScreen(c[2]), ToScreen(c[1])}, uv, tint);
}

void UIRenderer::DrawRect(const RectTransform& rect, Rect local, const Texture* texture, Rect uv, Color tint) {
  Mat4 m = rect.LocalToWorld();
  DrawQuad(texture,
           {m.MultiplyPoint({local.x, local.y, 0}), m.MultiplyPoint({local.x, local.yMax(), 0}),
            m.MultiplyPoint({local.xMax(), local.yMax(), 0}), m.MultiplyPoint({local.xMax(), local.y, 0})},
           uv, tint);
}

void UIRenderer::PushClip(const RectTransform& rect) {
  // The limits start inside out, so the first corner sets both. The clip is the upright box around
  // the four corners, so a rotated rectangle clips to more than its own area.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec3 w : rect.WorldCorners()) {
    Vec2 s = ToScreen(w);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  _context.PushClipRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void UIRenderer::PopClip() { _context.PopClipRect(); }

}  // namespace engine
