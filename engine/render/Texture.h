// Base of the engine's textures: an RGBA pixel buffer the engine owns on the processor, with the
// filtering and addressing used when it is sampled or drawn. Rows are stored bottom row first, so
// pixel (x, y) lies at texture coordinates ((x + 0.5) / width, (y + 0.5) / height), v growing upwards
// as world y does. Drawing uploads the pixels to the presentation renderer only when they changed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Color32.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
// Repeat tiles; Clamp repeats the edge pixels; Mirror tiles mirrored copies; MirrorOnce mirrors once
// about the origin and then clamps.
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public Asset {
 public:
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  Vec2 TexelSize() const { return {_width ? 1.0f / _width : 0.0f, _height ? 1.0f / _height : 0.0f}; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // The pixels as shaders and copies read them, bottom row first.
  std::span<const Color32> Pixels() const { return _pixels; }
  const Color32* Row(int y) const { return _pixels.data() + static_cast<size_t>(y) * _width; }

  // Changes whenever the pixels that drawing shows change; the upload to the renderer follows it.
  uint64_t Version() const { return _version; }
  // Unique for the life of the process (never reused), so caches can key on it.
  uint64_t Serial() const { return _serial; }
  virtual bool IsRenderTexture() const { return false; }

  // Serials of uploaded textures destroyed since the last call; the drawing system frees their uploads.
  static std::vector<uint64_t> TakeDestroyedSerials();
  // Set by the drawing system when it holds a copy of the pixels on the renderer.
  void MarkUploaded() const { _uploaded = true; }

 protected:
  Texture();
  // Resizes the buffer; every pixel becomes transparent black.
  void Allocate(int width, int height);
  std::span<Color32> WritablePixels() { return _pixels; }
  void MarkChanged() { ++_version; }

 private:
  std::vector<Color32> _pixels;
  int _width = 0;
  int _height = 0;
  uint64_t _version = 1;
  uint64_t _serial;
  mutable bool _uploaded = false;
};

}  // namespace engine
