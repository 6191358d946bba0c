// Drawing straight into a 32-bit pixel buffer (the software-drawn screen): filled rectangles, opaque
// and blended, and texture copies, 1:1 or scaled, tinted and faded, clipped to a rectangle. These are
// the shapes the processor-drawn frame spends its time on; the arithmetic is that of SDL's software
// renderer, so a frame drawn here shows the same picture as one drawn through SDL, at a fraction of the
// cost. The inner loops are plain integer code over rows that the compiler vectorises.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/Color32.h"
#include "engine/render/StretchCache.h"

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  PixelRect Intersect(const PixelRect& o) const;
};

class SoftwareRaster {
 public:
  // Byte order of a target pixel: RGBA in memory (SDL's ABGR8888 on little-endian machines) or BGRA
  // (ARGB8888, the usual window surface).
  enum class Layout { Rgba, Bgra };
  struct Target {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next, negative for a picture stored bottom row first
    int width = 0, height = 0;
    Layout layout = Layout::Rgba;
  };
  // A picture's pixels: RGBA bytes, top row first.
  struct Source {
    const uint8_t* pixels = nullptr;  // the top row
    // Bytes from one row to the next, negative for a picture stored bottom row first.
    int pitch = 0;
    int width = 0, height = 0;
    // Which picture and which version of its pixels, so stretched copies can be kept; 0: not kept.
    uint64_t serial = 0, version = 0;
  };

  SoftwareRaster() = default;
  explicit SoftwareRaster(const Target& target);
  const Target& GetTarget() const { return _target; }

  // Drawing stays inside this rectangle (top-left origin) and the target.
  void SetClip(const PixelRect* clip);
  // Keeps stretched pictures here between frames (nullptr: stretches every time).
  void UseCache(StretchCache* cache) { _cache = cache; }

  // Every pixel of the target set to the colour, its alpha included (the clip does not apply).
  void Clear(Color32 color);
  // The same, except inside the rectangle (which is left as it is).
  void ClearOutside(PixelRect keep, Color32 color);
  // A colour over the rectangle: stored as it is when opaque, blended "over" otherwise.
  void FillRect(PixelRect dst, Color32 color);
  // The source rectangle (top-left origin in the picture as shown) onto the destination, stretched
  // when their sizes differ (nearest texel, or bilinear with linear). The colour multiplies each texel
  // (tint, and fading through its alpha); blend lays the result over the target by its alpha,
  // otherwise it replaces the target's pixels.
  void Blit(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend, bool linear);
  // A turned (or sheared) picture: the parallelogram with corners at[0] (top left of the picture as
  // shown), at[1] (top right) and at[2] (bottom left) on the target, showing the texels around
  // texel[0], texel[1] and texel[2] (texel units, top row first). Pixels whose centres fall inside are
  // drawn, sampled nearest or bilinear, clamped to the texels the corners span; the colour and blend
  // act as in Blit.
  struct Corner {
    float x = 0, y = 0;
  };
  void BlitTurned(const Source& source, const Corner at[3], const Corner texel[3], Color32 modulate, bool blend,
                  bool linear);

  // Pixels stretched or sampled from a texture so far (kept pictures laid over again count nothing).
  int64_t SampledPixels() const { return _sampled; }

  // Whether the plain fallback runs instead of the fast loops (tests compare the two).
  static void UsePlainLoops(bool plain) { _plain = plain; }
  static bool PlainLoops() { return _plain; }

 private:
  uint8_t* Pixel(int x, int y) const {
    return _target.pixels + static_cast<ptrdiff_t>(y) * _target.pitch + static_cast<ptrdiff_t>(x) * 4;
  }
  // How a kept picture holds its pixels (the cache key's form).
  enum class Kept : uint8_t { Picture, Tinted, Premultiplied };
  // The cache key of src stretched onto dst; stretchedFirst: stretched whole before it is laid over.
  static StretchCache::Key StretchKey(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend,
                                      bool linear, bool stretchedFirst);
  // Clips a stretched copy as SDL does, then copies.
  void BlitScaled(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend, bool linear);
  // src onto dst (already clipped for stretches, unless stretchedFirst: stretched whole, then laid
  // over 1:1), from what the cache keeps when it can.
  void Copy(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend, bool linear,
            bool stretchedFirst = false);

  Target _target;
  PixelRect _clip;
  StretchCache* _cache = nullptr;
  int64_t _sampled = 0;
  static inline bool _plain = false;
};

}  // namespace engine
