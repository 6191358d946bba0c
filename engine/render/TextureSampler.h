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
    Color c00 = Texel(xa, ya).ToColor(), c10 = Texel(xb, ya).ToColor();
    Color c01 = Texel(xa, yb).ToColor(), c11 = Texel(xb, yb).ToColor();
    return Color::Lerp(Color::Lerp(c00, c10, tx), Color::Lerp(c01, c11, tx), ty);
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
