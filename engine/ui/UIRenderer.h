// What graphics draw with: quads given in a canvas's world space, turned into screen pixels through
// the canvas, and clip rectangles from masks. Made by the user-interface pass for each frame.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class DrawContext;
class RectTransform;
class Texture;

class UIRenderer {
 public:
  explicit UIRenderer(DrawContext& context) : _context(context) {}

  void SetCanvas(const Canvas& canvas) { _canvas = &canvas; }
  const Canvas* CurrentCanvas() const { return _canvas; }
  DrawContext& Context() { return _context; }

  // Corners in world space: lower left, upper left, upper right, lower right. A null texture fills.
  void DrawQuad(const Texture* texture, const std::array<Vec3, 4>& corners, Rect uv, Color tint);
  // A rectangle in the rect transform's local space.
  void DrawRect(const RectTransform& rect, Rect local, const Texture* texture, Rect uv, Color tint);
  // Keeps drawing inside the rectangle's bounds on screen until the matching pop.
  void PushClip(const RectTransform& rect);
  void PopClip();
  // Screen pixels per canvas unit of the current canvas.
  float PixelsPerUnit() const;

 private:
  Vec2 ToScreen(Vec3 world) const;
  DrawContext& _context;
  const Canvas* _canvas = nullptr;
};

}  // namespace engine
