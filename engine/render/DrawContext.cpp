#include "engine/render/DrawContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawContext::Batch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* texture = nullptr;
  bool blend = true;
};

namespace {

// More cells than this along one axis (a texture tiled hundreds of times) are drawn clamped instead.
constexpr int MAX_WRAP_CELLS = 64;

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

struct Span {
  float from, to;  // coordinate range
  int cell;
};

// Where in the texture a piece of a wrapped coordinate range lands. A clamped piece stretches the
// edge row or column over its whole length (one texel wide, so the renderer still copies a real
// rectangle).
std::pair<float, float> WrapSpan(TextureWrapMode mode, const Span& s, float texel) {
  float a = s.from - s.cell, b = s.to - s.cell;
  bool low = s.cell < 0;
  switch (mode) {
    case TextureWrapMode::Repeat: return {a, b};
    case TextureWrapMode::Mirror: return (s.cell & 1) ? std::pair{1 - a, 1 - b} : std::pair{a, b};
    case TextureWrapMode::MirrorOnce:
      if (s.cell == 0) return {a, b};
      if (s.cell == -1) return {1 - a, 1 - b};
      return {1 - texel, 1.0f};
    case TextureWrapMode::Clamp:
    default:
      if (s.cell == 0) return {a, b};
      return low ? std::pair{0.0f, texel} : std::pair{1 - texel, 1.0f};
  }
}

// Splits [a, b] (either order) at whole numbers, in the order from a to b. False when there would be
// too many pieces.
bool SplitCells(float a, float b, std::vector<Span>& out) {
  out.clear();
  float lo = std::min(a, b), hi = std::max(a, b);
  double first = std::floor(lo), last = std::ceil(hi);
  if (last == first) last = first + 1;
  if (last - first > MAX_WRAP_CELLS) return false;
  for (double c = first; c < last; c += 1) {
    float from = std::max(lo, static_cast<float>(c));
    float to = std::min(hi, static_cast<float>(c + 1));
    if (to < from || (to == from && lo != hi)) continue;
    out.push_back({from, to, static_cast<int>(c)});
  }
  if (a > b) {
    std::reverse(out.begin(), out.end());
    for (auto& s : out) std::swap(s.from, s.to);
  }
  return true;
}

}  // namespace

namespace {

// Batches of contexts that have gone, kept with their room for the next (a context is made every frame).
thread_local std::vector<std::unique_ptr<DrawContext::Batch>> t_spareBatches;

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, GpuTextureCache& textures, int width, int height, const Camera* camera)
    : _renderer(renderer), _textures(textures), _width(width), _height(height) {
  if (t_spareBatches.empty()) {
    _batch = std::make_unique<Batch>();
  } else {
    _batch = std::move(t_spareBatches.back());
    t_spareBatches.pop_back();
    _batch->texture = nullptr;
    _batch->blend = true;
  }
  SetCamera(camera);
  if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

DrawContext::~DrawContext() {
  Flush();
  if (!_clips.empty() && _renderer) SDL_RenderSetClipRect(_renderer, nullptr);
  constexpr size_t MAX_SPARE_BATCHES = 4;
  if (t_spareBatches.size() < MAX_SPARE_BATCHES) t_spareBatches.push_back(std::move(_batch));
}

void DrawContext::SetCamera(const Camera* camera) {
  _camera = camera;
  _pixelsPerUnit = 0;
  if (!camera) return;
  float h = camera->orthographicSize != 0 ? camera->orthographicSize : 1e-6f;
  float a = camera->Aspect();
  Mat4 v = camera->WorldToCameraMatrix();
  float sx = _width / (2 * h * a), sy = _height / (2 * h);
  _m[0] = v(0, 0) * sx;
  _m[1] = v(0, 1) * sx;
  _m[2] = v(0, 3) * sx + _width * 0.5f;
  _m[3] = -v(1, 0) * sy;
  _m[4] = -v(1, 1) * sy;
  _m[5] = _height * 0.5f - v(1, 3) * sy;
  _pixelsPerUnit = sy;
}

Vec2 DrawContext::WorldToPixel(Vec3 world) const {
  Point p = WorldToTarget(world);
  return {p.x, static_cast<float>(_height) - p.y};
}

void DrawContext::Flush() {
  Batch& b = *_batch;
  if (!b.indices.empty() && _renderer) {
    SDL_BlendMode mode = b.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (b.texture)
      SDL_SetTextureBlendMode(b.texture, mode);
    else
      SDL_SetRenderDrawBlendMode(_renderer, mode);
    SDL_RenderGeometry(_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    ++_drawCalls;
  }
  b.vertices.clear();
  b.indices.clear();
}

void DrawContext::Bind(SDL_Texture* texture, bool blend) {
  // Whatever the renderer draws lies over the frame's clear.
  ResolveClear();
  Batch& b = *_batch;
  if (texture == b.texture && blend == b.blend) return;
  Flush();
  b.texture = texture;
  b.blend = blend;
}

void DrawContext::Emit(const Texture* texture, const std::array<Point, 4>& c, const std::array<Vec2, 4>& uvs,
                       Color tint) {
  if (texture && !_textures.Drawable(*texture)) return;
  SDL_Color col = ToSdl(tint);
  if (_raster && DrawDirect(texture, c, uvs, {col.r, col.g, col.b, col.a})) return;
  if (_rasterOnly) {
    _missedRaster = true;
    return;
  }
  bool opaque = !texture;
  SDL_Texture* t = texture ? _textures.Get(*texture, &opaque) : nullptr;
  if (texture && !t) return;
  // Opaque pictures drawn without transparency need no blending, which the software renderer copies
  // far faster.
  Bind(t, !(opaque && col.a == 255));
  Batch& b = *_batch;
  int base = static_cast<int>(b.vertices.size());
  // Top-left, top-right, bottom-right, bottom-left: in this order the software renderer recognises an
  // upright quad and copies it as a rectangle, several times faster than filling two triangles.
  for (int i : {3, 2, 1, 0}) {
    // The renderer's textures hold the top row first.
    float u = Mathf::Clamp01(uvs[i].x), v = Mathf::Clamp01(1 - uvs[i].y);
    b.vertices.push_back({{c[i].x, c[i].y}, col, {u, v}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + k);
  ++_quads;
}

void DrawContext::ResolveClear() {
  if (!_pendingClear) return;
  if (_raster) _raster->Clear(*_pendingClear);
  _pendingClear.reset();
}

void DrawContext::UseRaster(SoftwareRaster* raster) {
  _raster = raster;
  ApplyClip();
}

bool DrawContext::DrawDirect(const Texture* texture, const std::array<Point, 4>& c, const std::array<Vec2, 4>& uvs,
                             Color32 color) {
  // Corners on the target: c[3] top left, c[2] top right, c[1] bottom right, c[0] bottom left.
  const Point &tl = c[3], &tr = c[2], &br = c[1], &bl = c[0];
  if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) return DrawTurned(texture, c, uvs, color);
  // Mirrored on the screen: the renderer flips those, and so keeps them.
  if (tl.x > br.x || tl.y > br.y) return false;
  // Texture coordinates of the top-left and bottom-right corners, the top row first.
  float u0 = Mathf::Clamp01(uvs[3].x), v0 = Mathf::Clamp01(1 - uvs[3].y);
  float u1 = Mathf::Clamp01(uvs[1].x), v1 = Mathf::Clamp01(1 - uvs[1].y);
  // A picture mirrored through its texture coordinates is left to the renderer's flipping copy too.
  if (texture && (u1 < u0 || v1 < v0)) return false;
  // The shown pixels are read, so the picture is what the renderer would draw (pixels set for the
  // next version stay unseen). Copies a camera draws into are the renderer's to draw.
  const uint8_t* pixels = nullptr;
  int pitch = 0;
  bool opaque = true;
  if (texture && !_textures.RasterPixels(*texture, &pixels, &pitch, &opaque)) return false;

  // What was sent to the renderer before is drawn first, so the order holds.
  if (!_rasterOnly) {
    Flush();
    SDL_RenderFlush(_renderer);
  }
  ++_quads;
  // The renderer's rectangle: whole pixels, each coordinate and size rounded towards zero.
  PixelRect dst{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
                static_cast<int>(br.y - tl.y)};
  if (_pendingClear) {
    // Every pixel of the rectangle is written without blending: the clear would not show there, so
    // only the rest of the target is cleared (nothing, for a full-screen background).
    const bool writesOver = _clips.empty() && color.a == 255 && (!texture || opaque) &&
                            (!texture || (u1 * texture->Width() - static_cast<int>(u0 * texture->Width()) >= 1 &&
                                          v1 * texture->Height() - static_cast<int>(v0 * texture->Height()) >= 1));
    if (writesOver) {
      _raster->ClearOutside(dst, *_pendingClear);
      _pendingClear.reset();
    } else {
      ResolveClear();
    }
  }
  if (!texture) {
    // A fill keeps at least one pixel of a rectangle that is not empty.
    if (br.x - tl.x != 0 && br.y - tl.y != 0) {
      dst.w = std::max(dst.w, 1);
      dst.h = std::max(dst.h, 1);
      _raster->FillRect(dst, color);
    }
    return true;
  }
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  PixelRect src{static_cast<int>(u0 * tw), static_cast<int>(v0 * th), 0, 0};
  src.w = static_cast<int>(u1 * tw - src.x);
  src.h = static_cast<int>(v1 * th - src.y);
  bool blend = !(opaque && color.a == 255);
  _raster->Blit({pixels, pitch, texture->Width(), texture->Height(), texture->Serial(), texture->Version()}, src, dst,
                color, blend, texture->filterMode != FilterMode::Point);
  return true;
}

bool DrawContext::DrawTurned(const Texture* texture, const std::array<Point, 4>& c, const std::array<Vec2, 4>& uvs,
                             Color32 color) {
  // Turned pictures whose corners make a parallelogram (sprites, rotated and scaled); slanted lines,
  // turned fills and skewed shapes stay with the renderer.
  if (!texture) return false;
  constexpr float EPS = 0.01f;
  if (std::abs(c[0].x + c[2].x - c[1].x - c[3].x) > EPS || std::abs(c[0].y + c[2].y - c[1].y - c[3].y) > EPS)
    return false;
  const uint8_t* pixels = nullptr;
  int pitch = 0;
  bool opaque = false;
  if (!_textures.RasterPixels(*texture, &pixels, &pitch, &opaque)) return false;
  ResolveClear();
  if (!_rasterOnly) {
    Flush();
    SDL_RenderFlush(_renderer);
  }
  ++_quads;
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  auto texel = [&](int i) {
    return SoftwareRaster::Corner{Mathf::Clamp01(uvs[i].x) * tw, Mathf::Clamp01(1 - uvs[i].y) * th};
  };
  // Top left, top right and bottom left of the picture as shown.
  const SoftwareRaster::Corner at[3] = {{c[3].x, c[3].y}, {c[2].x, c[2].y}, {c[0].x, c[0].y}};
  const SoftwareRaster::Corner tex[3] = {texel(3), texel(2), texel(0)};
  _raster->BlitTurned({pixels, pitch, texture->Width(), texture->Height(), texture->Serial(), texture->Version()}, at,
                      tex, color, !(opaque && color.a == 255), texture->filterMode != FilterMode::Point);
  return true;
}

void DrawContext::Quad(const Texture* texture, const std::array<Point, 4>& c, Rect uv, Color tint) {
  float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
  constexpr float EPS = 1e-4f;
  auto inside = [](float a, float b) { return std::min(a, b) >= -EPS && std::max(a, b) <= 1 + EPS; };
  if (!texture || (inside(u0, u1) && inside(v0, v1))) {
    Emit(texture, c, {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}, tint);
    return;
  }
  // Coordinates beyond the texture: one piece per texture cell, each mapped by the wrap mode.
  static thread_local std::vector<Span> us, vs;
  if (!SplitCells(u0, u1, us) || !SplitCells(v0, v1, vs)) {
    Emit(texture, c, {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}, tint);
    return;
  }
  auto at = [&](float s, float t) {
    Point bottom{c[0].x + (c[1].x - c[0].x) * s, c[0].y + (c[1].y - c[0].y) * s};
    Point top{c[3].x + (c[2].x - c[3].x) * s, c[3].y + (c[2].y - c[3].y) * s};
    return Point{bottom.x + (top.x - bottom.x) * t, bottom.y + (top.y - bottom.y) * t};
  };
  float du = u1 - u0, dv = v1 - v0;
  Vec2 texel = texture->TexelSize();
  TextureWrapMode mode = texture->wrapMode;
  for (const Span& sv : vs) {
    float t0 = dv != 0 ? (sv.from - v0) / dv : 0, t1 = dv != 0 ? (sv.to - v0) / dv : 1;
    auto [tv0, tv1] = WrapSpan(mode, sv, texel.y);
    for (const Span& su : us) {
      float s0 = du != 0 ? (su.from - u0) / du : 0, s1 = du != 0 ? (su.to - u0) / du : 1;
      auto [tu0, tu1] = WrapSpan(mode, su, texel.x);
      Emit(texture, {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)},
           {Vec2{tu0, tv0}, Vec2{tu1, tv0}, Vec2{tu1, tv1}, Vec2{tu0, tv1}}, tint);
    }
  }
}

void DrawContext::DrawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color tint) {
  Quad(texture, {ToTarget(corners[0]), ToTarget(corners[1]), ToTarget(corners[2]), ToTarget(corners[3])}, uv, tint);
}

void DrawContext::DrawTexture(const Texture& texture, Rect px, Rect uv, Color tint) {
  DrawQuad(&texture, {Vec2{px.x, px.y}, Vec2{px.xMax(), px.y}, Vec2{px.xMax(), px.yMax()}, Vec2{px.x, px.yMax()}}, uv,
           tint);
}

void DrawContext::FillRect(Rect px, Color color) {
  DrawQuad(nullptr, {Vec2{px.x, px.y}, Vec2{px.xMax(), px.y}, Vec2{px.xMax(), px.yMax()}, Vec2{px.x, px.yMax()}}, {},
           color);
}

void DrawContext::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
  Vec2 n = Vec2{-(to.y - from.y), to.x - from.x}.Normalized() * (width * 0.5f);
  DrawQuad(nullptr, {from - n, to - n, to + n, from + n}, {}, color);
}

void DrawContext::DrawQuadWorld(const Texture* texture, const std::array<Vec3, 4>& corners, Rect uv, Color tint) {
  if (!_camera) return;
  Quad(texture,
       {WorldToTarget(corners[0]), WorldToTarget(corners[1]), WorldToTarget(corners[2]), WorldToTarget(corners[3])}, uv,
       tint);
}

void DrawContext::FillRectWorld(Rect w, Color color) {
  DrawQuadWorld(nullptr, {Vec3{w.x, w.y}, Vec3{w.xMax(), w.y}, Vec3{w.xMax(), w.yMax()}, Vec3{w.x, w.yMax()}}, {},
                color);
}

void DrawContext::DrawLineWorld(Vec3 from, Vec3 to, float width, Color color) {
  Vec3 d = to - from;
  Vec3 n = Vec3{-d.y, d.x, 0}.Normalized() * (width * 0.5f);
  DrawQuadWorld(nullptr, {from - n, to - n, to + n, from + n}, {}, color);
}

bool DrawContext::IsVisibleWorld(const std::array<Vec3, 4>& corners) const {
  if (!_camera) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec3& c : corners) {
    Point p = WorldToTarget(c);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return x1 >= 0 && y1 >= 0 && x0 <= _width && y0 <= _height;
}

void DrawContext::Triangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                            bool world) {
  if (world && !_camera) return;
  // A bad index list draws nothing rather than reading past the vertices.
  int n = static_cast<int>(vertices.size());
  if (indices.size() % 3 != 0) return;
  for (int i : indices)
    if (i < 0 || i >= n) return;
  if (_rasterOnly) {
    _missedRaster = true;
    return;
  }
  SDL_Texture* t = texture ? _textures.Get(*texture) : nullptr;
  if (texture && !t) return;
  Bind(t, true);
  Batch& b = *_batch;
  int base = static_cast<int>(b.vertices.size());
  for (const DrawVertex& v : vertices) {
    Point p = world ? WorldToTarget(Vec3{v.position.x, v.position.y}) : ToTarget(v.position);
    b.vertices.push_back({{p.x, p.y}, ToSdl(v.color), {Mathf::Clamp01(v.uv.x), Mathf::Clamp01(1 - v.uv.y)}});
  }
  for (int i : indices) b.indices.push_back(base + i);
}

void DrawContext::DrawTriangles(const Texture* texture, std::span<const DrawVertex> vertices,
                                std::span<const int> indices) {
  Triangles(texture, vertices, indices, false);
}

void DrawContext::DrawTrianglesWorld(const Texture* texture, std::span<const DrawVertex> vertices,
                                     std::span<const int> indices) {
  Triangles(texture, vertices, indices, true);
}

void DrawContext::ApplyClip() {
  if (!_renderer) return;
  if (_clips.empty()) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_raster) _raster->SetClip(nullptr);
    return;
  }
  const Rect& r = _clips.back();
  SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
              static_cast<int>(std::ceil(r.xMax()) - std::floor(r.x)),
              static_cast<int>(std::ceil(r.yMax()) - std::floor(r.y))};
  if (sr.w <= 0 || sr.h <= 0) {
    // SDL takes an empty rectangle as "no clipping"; keep a one-pixel rectangle off the target.
    sr = {-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(_renderer, &sr);
  if (_raster) {
    PixelRect clip{sr.x, sr.y, sr.w, sr.h};
    _raster->SetClip(&clip);
  }
}

void DrawContext::PushClipRect(Rect px) {
  Flush();
  Rect r{px.x, static_cast<float>(_height) - px.yMax(), px.width, px.height};
  if (!_clips.empty()) {
    const Rect& c = _clips.back();
    float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    float x1 = std::min(r.xMax(), c.xMax()), y1 = std::min(r.yMax(), c.yMax());
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  _clips.push_back(r);
  ApplyClip();
}

void DrawContext::PushClipRectWorld(Rect w) {
  if (!_camera) return PushClipRect({0, 0, 0, 0});
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec3 c : {Vec3{w.x, w.y}, Vec3{w.xMax(), w.y}, Vec3{w.xMax(), w.yMax()}, Vec3{w.x, w.yMax()}}) {
    Vec2 p = WorldToPixel(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  PushClipRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void DrawContext::PopClipRect() {
  if (_clips.empty()) return;
  Flush();
  _clips.pop_back();
  ApplyClip();
}

}  // namespace engine
