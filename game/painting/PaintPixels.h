// The pixel work of the painting shaders over 8-bit RGBA rows: one brush stamp (paint or erase) and the
// painted sprite's layering of its texture, its paint and its outline. Plain functions so the shaders,
// tests and benchmarks share one exact implementation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

class PaintPixels {
 public:
  // RGBA rows of an image; rows are `stride` bytes apart and row 0 is the top row. A bottom-up image
  // is described by pointing at its last row with a negative stride.
  struct View {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    uint8_t* Row(int y) const { return pixels + y * stride; }
    bool Empty() const { return !pixels || width <= 0 || height <= 0; }
  };
  struct ConstView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    ConstView() = default;
    ConstView(const uint8_t* p, int w, int h, ptrdiff_t s) : pixels(p), width(w), height(h), stride(s) {}
    ConstView(const View& v) : pixels(v.pixels), width(v.width), height(v.height), stride(v.stride) {}  // NOLINT
    const uint8_t* Row(int y) const { return pixels + y * stride; }
    bool Empty() const { return !pixels || width <= 0 || height <= 0; }
  };

  // Pixel columns [x0, x1) and rows [y0, y1), rows counted from the top.
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const Area&) const = default;
  };

  // One stamp as the paint material describes it.
  struct Stamp {
    engine::Mat4 trs;       // buffer offset -> brush texture offset (scale 1 / brush scale)
    engine::Vec2 position;  // brush centre in buffer coordinates, 0..1, y up
    engine::Color color = engine::Color::White();
    float opacity = 1;
    bool eraser = false;
  };

  // The buffer pixels a stamp may change; empty when the brush position lies outside the buffer or the
  // matrix cannot be inverted. Buffer offsets are measured in units of the buffer's shorter side, so a
  // round brush tip stays round on a wide sprite.
  static Area Footprint(int width, int height, const Stamp& stamp);

  // Applies one stamp of `brush` to `buffer` in place, touching only the footprint.
  static void ApplyStamp(const View& buffer, const ConstView& brush, const Stamp& stamp);

  // Copies `src` into `dst` (same size) and stamps the copy: the paint shader's full result.
  static void CopyAndStamp(const ConstView& src, const View& dst, const ConstView& brush, const Stamp& stamp);

  // The painted sprite: `base`, then `overlay` over it, then `border` over that, each sampled at the
  // output's texture coordinates and weighted by its opacity. Paint takes the colour of the sprite only
  // where the sprite is drawn (its alpha is kept), so strokes never spill past the sprite's outline; the
  // border is laid over both. Missing layers are skipped.
  struct Layers {
    ConstView base, overlay, border;
    float baseOpacity = 1, overlayOpacity = 1, borderOpacity = 0;
  };
  static void Compose(const View& out, const Layers& layers);

  // One pixel of a layer and its opacity as a weight of 0..255; no pixel skips the layer.
  struct Texel {
    const uint8_t* pixel = nullptr;
    int opacity = 255;
  };
  // The layering of Compose for one output pixel.
  static void ComposePixel(uint8_t* out, const Texel& base, const Texel& overlay, const Texel& border);
  // An opacity of 0..1 as the weight Texel takes.
  static int OpacityWeight(float opacity);

  // Straight-alpha "over" of one 8-bit source pixel with weight `w` (0..255) onto `dst`.
  static void BlendOver(uint8_t* dst, const uint8_t* src, int w);
  // Moves the colour of `dst` towards `src` by `w` (0..255), keeping the alpha of `dst`.
  static void Mix(uint8_t* dst, const uint8_t* src, int w);
  // Removes `w` (0..255) of the paint in `dst`; fully removed paint is transparent black.
  static void Erase(uint8_t* dst, int w);
};

}  // namespace game
