// What a shader sees when it runs: the destination pixels to write and the inputs to read. Look-ups
// take the per-renderer property set first, then the material. "_MainTex" is the blit's source in a
// blit, and the sprite's texture in a sprite pass unless the property set names another.
// Destination pixel (x, y) has texture coordinates PixelUV(x, y): its centre across the destination
// in a blit; in a sprite pass, the point of the sprite's texture it shows, as interpolating the
// sprite's corners would give (so every texture is read with the coordinates of "_MainTex").
#pragma once

#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureSampler.h"

namespace engine {

class ShaderProperties;

class ShaderPass {
 public:
  enum class Kind { Blit, Sprite };

  // Made by the engine (Graphics::Blit, sprite renderers). mainRect is the sprite's rectangle in its
  // texture's 0..1 coordinates; (0, 0, 1, 1) for blits.
  ShaderPass(Kind kind, std::span<Color32> destination, int width, int height, const Texture* mainTexture,
             const ShaderProperties* block, const ShaderProperties* material, Rect mainRect = {0, 0, 1, 1});

  Kind GetKind() const { return _kind; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Destination rows, bottom row first.
  Color32* Row(int y) { return _dst.data() + static_cast<size_t>(y) * _width; }
  std::span<Color32> Pixels() { return _dst; }

  // The destination pixels this pass writes: all of them, unless a sprite renderer recomposes only
  // where its inputs changed (for shaders whose ComposesByArea() is true); the pixels outside keep the
  // earlier result and must be left alone.
  const Texture::Area& WriteArea() const { return _area; }
  void SetWriteArea(const Texture::Area& area) { _area = area.ClippedTo(_width, _height); }

  Vec2 PixelUV(int x, int y) const {
    return {_uvOrigin.x + (x + 0.5f) * _uvStep.x, _uvOrigin.y + (y + 0.5f) * _uvStep.y};
  }

  // Defaults apply when a property is unset.
  float GetFloat(const std::string& name, float fallback = 0) const;
  int GetInt(const std::string& name, int fallback = 0) const;
  Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  Mat4 GetMatrix(const std::string& name, const Mat4& fallback = Mat4::Identity()) const;
  const Texture* GetTexture(const std::string& name) const;
  // Scale (x, y) and offset (z, w) of a texture property; (1, 1, 0, 0) when unset.
  Vec4 GetTextureST(const std::string& name) const;
  // A sampler for a texture property, with its scale and offset; it reads transparent black when the
  // property has no texture.
  TextureSampler Sampler(const std::string& name) const { return TextureSampler(GetTexture(name), GetTextureST(name)); }

  // Writes every destination pixel of the write area with shade(uv) -> Color.
  template <class F>
  void ForEachPixel(F&& shade) {
    for (int y = _area.y0; y < _area.y1; ++y) {
      Color32* row = Row(y);
      for (int x = _area.x0; x < _area.x1; ++x) row[x] = Color32::FromColor(shade(PixelUV(x, y)));
    }
  }

 private:
  template <class T>
  const T* Find(const std::string& name) const;

  Kind _kind;
  std::span<Color32> _dst;
  int _width;
  int _height;
  const Texture* _main;
  const ShaderProperties* _block;
  const ShaderProperties* _material;
  Vec2 _uvOrigin;
  Vec2 _uvStep;
  Texture::Area _area;
};

}  // namespace engine
