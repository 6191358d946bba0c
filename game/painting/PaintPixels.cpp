/*
 * Does two separate jobs on straight-alpha pixels, stamping and layering, and keeps no state
 * between calls. For a stamp, Footprint runs the brush corners backwards through the matrix to
 * bound the work, then ApplyStamp walks that area forwards, samples the brush and hands a weight
 * of 0..255 to BlendOver or Erase. For layering, Compose picks the nearest texel of each layer and
 * ComposePixel merges them with Mix or BlendOver. Rows count from the top while stamp positions
 * run upwards, so the stamping code flips y.
 */
#include "game/painting/PaintPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

// The affine part of the stamp matrix, mapping a buffer offset (shorter-side units) to a brush offset.
struct Affine {
  float a00, a01, a10, a11, tx, ty;
  float Det() const { return a00 * a11 - a01 * a10; }
};

Affine AffineOf(const engine::Mat4& m) { return {m(0, 0), m(0, 1), m(1, 0), m(1, 1), m(0, 3), m(1, 3)}; }

bool PositionInside(engine::Vec2 p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

// Clamps before rounding, so 0.5 gives 128 and 1.2 gives 255.
int Weight255(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// x / 255, rounded to the nearest, for 0 <= x <= 255 * 255.
inline int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Nearest-sample column of a layer `from` pixels wide for output column x of `to`.
int SampleIndex(int x, int to, int from) {
  // Samples at the output pixel's centre: shrinking 4 columns to 2 reads columns 1 and 3. The
  // result stays below `from` as long as x < to, and the 64-bit product cannot overflow for large
  // images.
  return static_cast<int>((static_cast<int64_t>(2 * x + 1) * from) / (2 * static_cast<int64_t>(to)));
}

}  // namespace

PaintPixels::Area PaintPixels::Footprint(int width, int height, const Stamp& stamp) {
  if (width <= 0 || height <= 0 || !PositionInside(stamp.position)) return {};
  Affine m = AffineOf(stamp.trs);
  float det = m.Det();
  // The division by det below needs this check; NaN would slip through the size comparison alone,
  // hence the finite test.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return {};
  float side = static_cast<float>(std::min(width, height));
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (float cu : {0.0f, 1.0f}) {
    for (float cv : {0.0f, 1.0f}) {
      // Brush texture corner back to a buffer offset, then to pixel-centre coordinates (y from the bottom).
      float ox = cu - 0.5f - m.tx, oy = cv - 0.5f - m.ty;
      // Applies the inverse of the 2x2 part. With scale 2, no offset and the brush centred on a
      // 100x100 buffer, the corners land at 24.5 and 74.5, which gives columns and rows [24, 76).
      float dx = (m.a11 * ox - m.a01 * oy) / det, dy = (-m.a10 * ox + m.a00 * oy) / det;
      float px = stamp.position.x * width + dx * side - 0.5f;
      float py = stamp.position.y * height + dy * side - 0.5f;
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  }
  // An infinity or NaN in one bound makes the sum non-finite, so a single test covers all four
  // before the casts to int.
  if (!std::isfinite(minX + maxX + minY + maxY)) return {};
  auto clampTo = [](float v, int hi) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi))); };
  // The extra 1 turns the last touched column into an exclusive end; clamping happens while still
  // in float, so a huge brush cannot overflow the cast.
  int x0 = clampTo(std::floor(minX), width), x1 = clampTo(std::ceil(maxX) + 1, width);
  int b0 = clampTo(std::floor(minY), height), b1 = clampTo(std::ceil(maxY) + 1, height);
  // b0 and b1 count from the bottom, so they swap places when turned into rows from the top.
  Area a{x0, height - b1, x1, height - b0};
  return a.Empty() ? Area{} : a;
}

void PaintPixels::BlendOver(uint8_t* d, const uint8_t* s, int w) {
  if (w <= 0) return;
  if (w >= 255) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    return;
  }
  // Everything scaled by 255 so one rounding division per channel keeps the result exact at the ends.
  int keep = d[3] * (255 - w);
  // Never zero here, because w is at least 1. On a transparent pixel keep is 0, so the source
  // colour arrives unchanged with alpha w; 200 over an opaque 100 at w = 128 gives 150.
  int alpha255 = w * 255 + keep;
  int sw = w * 255;
  for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sw + d[c] * keep + alpha255 / 2) / alpha255);
  d[3] = static_cast<uint8_t>((alpha255 + 127) / 255);
}

void PaintPixels::Mix(uint8_t* d, const uint8_t* s, int w) {
  if (w <= 0 || d[3] == 0) return;
  // Integer division truncates towards zero, so the rounding term takes the sign of the
  // difference: 100 towards 200 and 200 towards 100 at w = 128 both give 150.
  for (int c = 0; c < 3; ++c)
    d[c] = static_cast<uint8_t>(d[c] + ((s[c] - d[c]) * w + (s[c] >= d[c] ? 127 : -127)) / 255);
}

void PaintPixels::Erase(uint8_t* d, int w) {
  if (w <= 0) return;
  // Only alpha shrinks while some paint is left: 200 erased by 128 becomes 100 with its colour
  // untouched.
  int a = (d[3] * (255 - std::min(w, 255)) + 127) / 255;
  if (a == 0) {
    std::memset(d, 0, 4);
    return;
  }
  d[3] = static_cast<uint8_t>(a);
}

void PaintPixels::ApplyStamp(const View& buffer, const ConstView& brush, const Stamp& stamp) {
  if (buffer.Empty() || brush.Empty()) return;
  Area area = Footprint(buffer.width, buffer.height, stamp);
  if (area.Empty()) return;
  int weight = Weight255(stamp.color.a * std::clamp(stamp.opacity, 0.0f, 1.0f));
  if (weight == 0) return;
  int tint[3] = {Weight255(stamp.color.r), Weight255(stamp.color.g), Weight255(stamp.color.b)};
  // Tinting by 255 returns the same byte, so a white tint can skip the multiplication without
  // changing the result.
  bool whiteTint = tint[0] == 255 && tint[1] == 255 && tint[2] == 255;

  Affine m = AffineOf(stamp.trs);
  float side = static_cast<float>(std::min(buffer.width, buffer.height));
  float cx = stamp.position.x * buffer.width, cy = stamp.position.y * buffer.height;
  // One pixel to the right changes only dx, by 1 / side, so u and v advance by constant steps
  // along a row. They are recomputed at each row start, which keeps rounding drift within one row.
  float stepU = m.a00 / side, stepV = m.a10 / side;
  float bw = static_cast<float>(brush.width), bh = static_cast<float>(brush.height);

  for (int row = area.y0; row < area.y1; ++row) {
    // Pixel centre measured upwards: row 0 of a 100-pixel-high buffer sits at 99.5.
    float dy = (buffer.height - row - 0.5f - cy) / side;
    float dx = (area.x0 + 0.5f - cx) / side;
    float u = m.a00 * dx + m.a01 * dy + m.tx + 0.5f;
    float v = m.a10 * dx + m.a11 * dy + m.ty + 0.5f;
    uint8_t* out = buffer.Row(row) + area.x0 * 4;
    for (int x = area.x0; x < area.x1; ++x, u += stepU, v += stepV, out += 4) {
      // The footprint is a bounding box, so a rotated brush leaves corners that miss it. The
      // negated form also rejects NaN.
      if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
      int tx = std::min(static_cast<int>(u * bw), brush.width - 1);
      int ty = std::min(static_cast<int>(v * bh), brush.height - 1);
      // v grows upwards but brush row 0 is the top, so ty 0 reads the last row.
      const uint8_t* s = brush.Row(brush.height - 1 - ty) + tx * 4;
      int w = Div255(s[3] * weight);
      if (w == 0) continue;
      if (stamp.eraser) {
        Erase(out, w);
      } else if (whiteTint) {
        BlendOver(out, s, w);
      } else {
        // Three bytes are enough, since BlendOver takes coverage from w and reads no source alpha.
        uint8_t tinted[3] = {static_cast<uint8_t>(Div255(s[0] * tint[0])), static_cast<uint8_t>(Div255(s[1] * tint[1])),
                             static_cast<uint8_t>(Div255(s[2] * tint[2]))};
        BlendOver(out, tinted, w);
      }
    }
  }
}

void PaintPixels::CopyAndStamp(const ConstView& src, const View& dst, const ConstView& brush, const Stamp& stamp) {
  if (src.Empty() || dst.Empty()) return;
  int w = std::min(src.width, dst.width), h = std::min(src.height, dst.height);
  size_t rowBytes = static_cast<size_t>(w) * 4;
  // A single copy needs tightly packed rows in top-down order. A negative stride fails the test,
  // because `pixels` then points at the last row in memory and must be copied row by row.
  if (src.width == dst.width && src.height == dst.height && src.stride == dst.stride &&
      src.stride == static_cast<ptrdiff_t>(rowBytes)) {
    std::memcpy(dst.pixels, src.pixels, rowBytes * h);
  } else {
    for (int y = 0; y < h; ++y) std::memcpy(dst.Row(y), src.Row(y), rowBytes);
  }
  ApplyStamp(dst, brush, stamp);
}

void PaintPixels::ComposePixel(uint8_t* o, const Texel& base, const Texel& overlay, const Texel& border) {
  auto weight = [](const Texel& t) { return t.opacity >= 255 ? t.pixel[3] : Div255(t.pixel[3] * t.opacity); };
  if (base.pixel) {
    o[0] = base.pixel[0], o[1] = base.pixel[1], o[2] = base.pixel[2];
    o[3] = static_cast<uint8_t>(weight(base));
  } else {
    std::memset(o, 0, 4);
  }
  if (overlay.pixel) {
    // Mix leaves pixels with zero alpha alone, so without a base the paint would vanish; BlendOver
    // builds up alpha instead.
    if (base.pixel) {
      Mix(o, overlay.pixel, weight(overlay));
    } else {
      BlendOver(o, overlay.pixel, weight(overlay));
    }
  }
  if (border.pixel) BlendOver(o, border.pixel, weight(border));
}

void PaintPixels::Compose(const View& out, const Layers& layers) {
  if (out.Empty()) return;
  int baseW = Weight255(layers.baseOpacity), overlayW = Weight255(layers.overlayOpacity);
  int borderW = Weight255(layers.borderOpacity);
  bool base = !layers.base.Empty(), overlay = !layers.overlay.Empty() && overlayW > 0;
  bool border = !layers.border.Empty() && borderW > 0;
  for (int y = 0; y < out.height; ++y) {
    uint8_t* o = out.Row(y);
    // Each layer is indexed by its own size, so layers of different sizes all stretch to the
    // output.
    const uint8_t* baseRow = base ? layers.base.Row(SampleIndex(y, out.height, layers.base.height)) : nullptr;
    const uint8_t* overRow = overlay ? layers.overlay.Row(SampleIndex(y, out.height, layers.overlay.height)) : nullptr;
    const uint8_t* borderRow = border ? layers.border.Row(SampleIndex(y, out.height, layers.border.height)) : nullptr;
    for (int x = 0; x < out.width; ++x, o += 4) {
      Texel b{baseRow ? baseRow + SampleIndex(x, out.width, layers.base.width) * 4 : nullptr, baseW};
      Texel p{overRow ? overRow + SampleIndex(x, out.width, layers.overlay.width) * 4 : nullptr, overlayW};
      Texel d{borderRow ? borderRow + SampleIndex(x, out.width, layers.border.width) * 4 : nullptr, borderW};
      ComposePixel(o, b, p, d);
    }
  }
}

int PaintPixels::OpacityWeight(float opacity) { return Weight255(opacity); }

}  // namespace game
