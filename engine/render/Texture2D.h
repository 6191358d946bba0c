// A texture whose pixels come from an image file or from code. Pixel writes (SetPixel, SetPixels32,
// ReadPixels) take effect on screen after Apply(); shaders and copies on the processor see them at once.
// Coordinates count from the bottom-left pixel; images (PNG/JPEG, top row first) are turned over on
// the way in and out.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/storage/ImageCodec.h"

namespace engine {

class Texture2D final : public Texture {
 public:
  // A texture of the given size, transparent black. Sizes are clamped to 0..MAX_SIZE.
  Texture2D(int width, int height);
  static constexpr int MAX_SIZE = ImageCodec::MAX_DIMENSION;

  // Decodes PNG or JPEG bytes. Untrusted input is fine: damaged data gives nullptr and a log line.
  static std::shared_ptr<Texture2D> LoadFromBytes(std::span<const uint8_t> bytes, std::string name = "");
  // From a decoded image (top row first), e.g. text the user interface rasterised.
  static std::shared_ptr<Texture2D> FromImage(const Image& image, std::string name = "");
  // Replaces size and pixels with the decoded bytes and applies them; false (texture unchanged) on failure.
  bool LoadImage(std::span<const uint8_t> bytes);
  // Resizes (transparent black) without applying.
  void Reinitialize(int width, int height);

  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);
  // All pixels, bottom row first.
  std::vector<Color32> GetPixels32() const;
  // Needs exactly Width() * Height() pixels, bottom row first; false otherwise.
  bool SetPixels32(std::span<const Color32> pixels);
  // Copies the pixels of a rectangle of the active render target (RenderTexture::Active()), or of the
  // last presented frame when no render texture is active, to (destX, destY) of this texture. The
  // rectangle is in the source's pixels from its bottom-left corner; parts outside either are skipped.
  void ReadPixels(Rect source, int destX, int destY);
  // Makes the pixel writes visible to drawing.
  void Apply();

  // The pixels as an image, top row first.
  Image ToImage() const;
  // PNG bytes of the pixels; empty (and a log line) on failure.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  void CopyFromImage(const Image& image);
};

}  // namespace engine
