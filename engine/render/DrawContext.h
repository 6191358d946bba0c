// Immediate drawing onto the current target (the screen or a camera's texture), for renderers and
// for other modules' draw passes (the user interface): textured and tinted quads, filled rectangles,
// lines, triangle lists and clip rectangles, in screen pixels or in world units through a camera.
// Screen pixels count from the bottom-left corner, as Input and Camera::WorldToScreenPoint do; texture
// coordinates run 0..1 from the texture's bottom-left corner. Coordinates outside 0..1 follow the
// texture's wrap mode. Blending is straight alpha ("over").
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color32.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class GpuTextureCache;
class SoftwareRaster;
class Texture;

struct DrawVertex {
  Vec2 position;  // screen pixels, or world units for the world variants
  Color color = Color::White();
  Vec2 uv;
};

class DrawContext {
 public:
  // Made by the drawing system for each target.
  DrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, int width, int height, const Camera* camera);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // The camera of the world variants (the main camera for passes on the screen); may be nullptr, and
  // then the world variants draw nothing.
  const Camera* GetCamera() const { return _camera; }
  void SetCamera(const Camera* camera);
  Vec2 WorldToPixel(Vec3 world) const;
  // Screen pixels per world unit through the camera (0 without one).
  float PixelsPerUnit() const { return _pixelsPerUnit; }

  // ---- screen pixels
  void DrawTexture(const Texture& texture, Rect pixels, Rect uv = {0, 0, 1, 1}, Color tint = Color::White());
  // corners: bottom-left, bottom-right, top-right, top-left of the picture (texture's uv corners
  // (x, y), (xMax, y), (xMax, yMax), (x, yMax)). A null texture fills with the tint.
  void DrawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color tint);
  void FillRect(Rect pixels, Color color);
  void DrawLine(Vec2 from, Vec2 to, float width, Color color);
  // Texture coordinates are clamped to 0..1 here (no wrap).
  void DrawTriangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices);
  // Drawing stays inside the rectangle (intersected with the current clip) until the matching pop.
  void PushClipRect(Rect pixels);
  void PopClipRect();

  // ---- world units, through GetCamera()
  void DrawQuadWorld(const Texture* texture, const std::array<Vec3, 4>& corners, Rect uv, Color tint);
  void FillRectWorld(Rect world, Color color);
  void DrawLineWorld(Vec3 from, Vec3 to, float width, Color color);
  void DrawTrianglesWorld(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices);
  // Clips to the screen rectangle around a world rectangle (until the matching PopClipRect).
  void PushClipRectWorld(Rect world);
  // Whether any part of the world quad falls on the target (renderers skip the rest).
  bool IsVisibleWorld(const std::array<Vec3, 4>& corners) const;

  // Draws upright rectangles (fills and texture copies, tinted, faded or stretched) straight into the
  // raster's pixels instead of through the renderer, which must be the software renderer drawing into
  // the same pixels. Everything else still goes through the renderer, in order. nullptr stops it.
  void UseRaster(SoftwareRaster* raster);
  // With a raster that draws somewhere the renderer does not (a camera's texture on the processor),
  // what the raster cannot draw is dropped and noted instead of sent to the renderer.
  void SetRasterOnly(bool only) { _rasterOnly = only; }
  // With the raster: the clear that starts the frame waits for the first drawing and is skipped when
  // that is an opaque picture over the whole target (a full-screen background), which hides it anyway.
  // ResolveClear() clears now if it is still waiting; call it before the renderer is used directly.
  void DeferClear(Color32 color) { _pendingClear = color; }
  void ResolveClear();
  bool MissedRaster() const { return _missedRaster; }

  // Sends what has been queued to the renderer (also done on clip changes and at the end).
  void Flush();
  int QuadCount() const { return _quads; }
  int DrawCalls() const { return _drawCalls; }

 public:
  struct Batch;

 private:
  struct Point {
    float x, y;
  };
  Point ToTarget(Vec2 pixel) const { return {pixel.x, static_cast<float>(_height) - pixel.y}; }
  Point WorldToTarget(Vec3 world) const {
    return {_m[0] * world.x + _m[1] * world.y + _m[2], _m[3] * world.x + _m[4] * world.y + _m[5]};
  }
  void Quad(const Texture* texture, const std::array<Point, 4>& corners, Rect uv, Color tint);
  void Emit(const Texture* texture, const std::array<Point, 4>& corners, const std::array<Vec2, 4>& uvs, Color tint);
  void Triangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                 bool world);
  // The quad drawn straight into the raster when it is an upright rectangle the raster draws as the
  // renderer would; false leaves it to the renderer.
  bool DrawDirect(const Texture* texture, const std::array<Point, 4>& corners, const std::array<Vec2, 4>& uvs,
                  Color32 color);
  // A turned picture through the raster's affine copy; false leaves it to the renderer.
  bool DrawTurned(const Texture* texture, const std::array<Point, 4>& corners, const std::array<Vec2, 4>& uvs,
                  Color32 color);
  void ApplyClip();
  // Starts a new batch when the texture or the blending changes.
  void Bind(SDL_Texture* texture, bool blend);

  SDL_Renderer* _renderer;
  GpuTextureCache& _textures;
  int _width;
  int _height;
  const Camera* _camera = nullptr;
  float _m[6] = {1, 0, 0, 0, 1, 0};  // world to target pixels (origin top-left, y down)
  float _pixelsPerUnit = 0;
  std::unique_ptr<Batch> _batch;
  std::vector<Rect> _clips;  // in target pixels, origin top-left
  SoftwareRaster* _raster = nullptr;
  std::optional<Color32> _pendingClear;
  bool _rasterOnly = false;
  bool _missedRaster = false;
  int _quads = 0;
  int _drawCalls = 0;
};

}  // namespace engine
