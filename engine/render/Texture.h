// Base of the engine's textures: an RGBA pixel buffer the engine owns on the processor, with the
// filtering and addressing used when it is sampled or drawn. Rows are stored bottom row first, so
// pixel (x, y) lies at texture coordinates ((x + 0.5) / width, (y + 0.5) / height), v growing upwards
// as world y does. Drawing uploads the pixels to the presentation renderer only when they changed.
#pragma once

#include <array>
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
  // Pixel columns [x0, x1) and rows [y0, y1), rows counted from the bottom as the texture stores them.
  struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // The smallest area holding both.
    void Include(const Area& other);
    Area ClippedTo(int width, int height) const;
    bool operator==(const Area&) const = default;
  };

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
  // The pixels drawing shows, bottom row first: those of the current version. Pixels a subclass writes
  // for its next version (Texture2D's before Apply()) stay out of them. They are the same memory as
  // Pixels() unless such writes are pending, so a picture that is only loaded is kept once.
  std::span<const Color32> ShownPixels() const { return {Shown(), _pixels.size()}; }
  const Color32* ShownRow(int y) const { return Shown() + static_cast<size_t>(y) * _width; }

  // Changes whenever the pixels that drawing shows change; the upload to the renderer follows it.
  uint64_t Version() const { return _version; }
  // The pixels changed after `version`, as one rectangle (empty when nothing changed); false when that
  // is no longer known (more than CHANGE_HISTORY changes ago, or not a version this texture had), in
  // which case everything must be taken as changed.
  static constexpr int CHANGE_HISTORY = 32;
  bool ChangedSince(uint64_t version, Area& changed) const;
  // Unique for the life of the process (never reused), so caches can key on it.
  uint64_t Serial() const { return _serial; }
  virtual bool IsRenderTexture() const { return false; }
  size_t HeapBytes() const override { return (_pixels.capacity() + _shown.capacity()) * sizeof(Color32); }

  // Serials of textures the drawing system kept something for (a copy on the renderer, what it knows
  // of the pixels), destroyed since the last call; the drawing system lets go of those.
  static std::vector<uint64_t> TakeDestroyedSerials();
  // Set by the drawing system when it keeps something for the texture.
  void MarkUploaded() const { _uploaded = true; }

 protected:
  Texture();
  // Resizes the buffer; every pixel becomes transparent black.
  void Allocate(int width, int height);
  // The pixels for writing; what is written belongs to the current version unless BeginUnshownWrite
  // was called first.
  std::span<Color32> WritablePixels() {
    _pixelsBlank = false;
    return _pixels;
  }
  // Before writing pixels that must not show until the next version: the shown ones are kept apart
  // until then (copied once per version; for a texture still as Allocate left it, only once drawing
  // asks for them).
  void BeginUnshownWrite() {
    if (!_shownApart) KeepShownApart();
  }
  // A new version; without an area every pixel counts as changed.
  void MarkChanged() { MarkChanged(Area{0, 0, _width, _height}); }
  void MarkChanged(const Area& area);

 private:
  const Color32* Shown() const {
    if (!_shownApart) return _pixels.data();
    if (_shownBlank) MakeShownBlank();
    return _shown.data();
  }
  void KeepShownApart();
  void MakeShownBlank() const;

  std::vector<Color32> _pixels;
  // The shown pixels while writes for the next version are pending (_shownApart). A texture written
  // for more than one version keeps the room for the next time; one written once (made by code, then
  // applied) gives it back. _shownBlank: they are the transparent ones of Allocate, not yet made.
  mutable std::vector<Color32> _shown;
  bool _shownApart = false;
  mutable bool _shownBlank = false;
  bool _pixelsBlank = false;  // the pixels are as Allocate left them
  int _versionsWritten = 0;
  int _width = 0;
  int _height = 0;
  uint64_t _version = 1;
  // The area of version v at v % CHANGE_HISTORY.
  std::array<Area, CHANGE_HISTORY> _changes{};
  uint64_t _serial;
  mutable bool _uploaded = false;
};

}  // namespace engine
