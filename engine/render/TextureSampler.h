// Reads a texture the way a shader samples it: texture coordinates with a scale and offset, the
// texture's wrap mode and its filter (point keeps exact pixels; bilinear blends the four nearest).
// Cheap to copy; it points into the texture, which must outlive it and not be resized meanwhile.
#pragma once

#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

struct TextureSampler {
  const Color32* pixels = nullptr;
  int width = 0;
  int height = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  Vec4 st{1, 1, 0, 0};  // scale (x, y) and offset (z, w) applied to the coordinates

  TextureSampler() = default;
  explicit TextureSampler(const Texture* t, Vec4 scaleOffset = {1, 1, 0, 0}) : st(scaleOffset) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return;
    pixels = t->Pixels().data();
    width = t->Width();
    height = t->Height();
    filter = t->filterMode;
    wrap = t->wrapMode;
  }
  bool Valid() const { return pixels != nullptr; }

  // Transparent black when the sampler has no texture.
  Color Sample(Vec2 uv) const {
    if (!pixels) return Color::Clear();
    float u = uv.x * st.x + st.z;
    float v = uv.y * st.y + st.w;
    if (filter == FilterMode::Point)
      return Texel(Index(Floor(u * width), width), Index(Floor(v * height), height)).ToColor();
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    int x0 = Floor(fx), y0 = Floor(fy);
    float tx = fx - x0, ty = fy - y0;
    int xa = Index(x0, width), xb = Index(x0 + 1, width);
    int ya = Index(y0, height), yb = Index(y0 + 1, height);
    Color32 a = Texel(xa, ya), b = Texel(xb, ya), c = Texel(xa, yb), d = Texel(xb, yb);
    // Weights applied to the bytes, scaled to 0..1 once at the end.
    float w00 = (1 - tx) * (1 - ty) * Color32::INV_255, w10 = tx * (1 - ty) * Color32::INV_255;
    float w01 = (1 - tx) * ty * Color32::INV_255, w11 = tx * ty * Color32::INV_255;
    return {a.r * w00 + b.r * w10 + c.r * w01 + d.r * w11, a.g * w00 + b.g * w10 + c.g * w01 + d.g * w11,
            a.b * w00 + b.b * w10 + c.b * w01 + d.b * w11, a.a * w00 + b.a * w10 + c.a * w01 + d.a * w11};
  }
  // The pixel a point sample at uv reads, whatever the filter.
  Color32 SamplePoint(Vec2 uv) const {
    if (!pixels) return {};
    float u = uv.x * st.x + st.z;
    float v = uv.y * st.y + st.w;
    return Texel(Index(Floor(u * width), width), Index(Floor(v * height), height));
  }

 private:
  static int Floor(float f) {
    // Coordinates far outside the texture still wrap correctly; NaN reads the first pixel.
    if (!(f > -1e9f && f < 1e9f)) return 0;
    return static_cast<int>(std::floor(f));
  }
  Color32 Texel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int Index(int i, int n) const {
    switch (wrap) {
      case TextureWrapMode::Clamp: return i < 0 ? 0 : (i >= n ? n - 1 : i);
      case TextureWrapMode::Mirror: {
        int p = i % (2 * n);
        if (p < 0) p += 2 * n;
        return p < n ? p : 2 * n - 1 - p;
      }
      case TextureWrapMode::MirrorOnce: {
        int m = i < 0 ? -i - 1 : i;
        return m >= n ? n - 1 : m;
      }
      case TextureWrapMode::Repeat:
      default: {
        int p = i % n;
        return p < 0 ? p + n : p;
      }
    }
  }
};

}  // namespace engine
