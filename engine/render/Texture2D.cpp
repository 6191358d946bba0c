/*
 * Fills a texture from decoded images, from code or from a rendered frame, and turns it back into
 * an image or PNG. Loading goes through CopyFromImage, whose pixels show at once, while
 * SetPixel32, SetPixels32 and ReadPixels call BeginUnshownWrite first, so drawing keeps the old
 * pixels until Apply. Reading methods return the pending writes too. Failures are logged and
 * reported by the return value, except in ReadPixels, which only logs.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

int ClampSize(int v) { return std::clamp(v, 0, Texture2D::MAX_SIZE); }

}  // namespace

Texture2D::Texture2D(int width, int height) { Allocate(ClampSize(width), ClampSize(height)); }

std::shared_ptr<Texture2D> Texture2D::LoadFromBytes(std::span<const uint8_t> bytes, std::string name) {
  std::string error;
  std::optional<Image> image = ImageCodec::Decode(bytes, &error);
  if (!image) {
    Log::Write("Texture '", name, "' could not be decoded: ", error);
    return nullptr;
  }
  return FromImage(*image, std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image, std::string name) {
  // CopyFromImage trusts the image's size and copies whole rows, so the byte count must match
  // exactly: 3x2 needs 24 bytes. The sign tests come first because a negative size would turn huge
  // in the cast to size_t.
  if (image.width <= 0 || image.height <= 0 || image.width > MAX_SIZE || image.height > MAX_SIZE ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Write("Texture '", name, "': image of ", image.width, "x", image.height, " with ", image.rgba.size(),
               " bytes is not a valid RGBA picture");
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(0, 0);
  t->name = std::move(name);
  t->CopyFromImage(image);
  return t;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  std::string error;
  std::optional<Image> image = ImageCodec::Decode(bytes, &error);
  if (!image) {
    Log::Write("Texture '", name, "' could not be decoded: ", error);
    return false;
  }
  CopyFromImage(*image);
  return true;
}

void Texture2D::CopyFromImage(const Image& image) {
  // Allocate has already raised the version, so the rows written below belong to the current one
  // and need no Apply.
  Allocate(image.width, image.height);
  std::span<Color32> px = WritablePixels();
  size_t rowBytes = static_cast<size_t>(image.width) * 4;
  // Image rows run from the top and texture rows from the bottom: with height 4, image row 0 lands
  // in row 3.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(px.data() + static_cast<size_t>(image.height - 1 - y) * image.width,
                image.rgba.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
}

void Texture2D::Reinitialize(int width, int height) { Allocate(ClampSize(width), ClampSize(height)); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
  return Row(y)[x];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  // This has to come before WritablePixels, which clears the blank flag that decides whether the
  // shown pixels need copying.
  BeginUnshownWrite();
  WritablePixels()[static_cast<size_t>(y) * Width() + x] = color;
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::FromColor(color)); }

std::vector<Color32> Texture2D::GetPixels32() const { return {Pixels().begin(), Pixels().end()}; }

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  // The check precedes any write, so a wrong count leaves the texture and its pending state
  // untouched.
  if (pixels.size() != Pixels().size()) {
    Log::Write("Texture '", name, "': SetPixels32 needs ", Pixels().size(), " pixels, got ", pixels.size());
    return false;
  }
  BeginUnshownWrite();
  std::copy(pixels.begin(), pixels.end(), WritablePixels().begin());
  return true;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  const Color32* src = nullptr;
  int sw = 0, sh = 0;
  // Both this buffer and the shared pointer below live to the end of the method, because src
  // points into one of them during the copy.
  std::vector<Color32> screen;
  std::shared_ptr<RenderTexture> active = RenderTexture::Active();
  if (active) {
    src = active->Pixels().data();
    sw = active->Width();
    sh = active->Height();
  } else {
    // The screen: the last presented frame, top row first.
    std::vector<uint8_t> rgba;
    // Returning here, before BeginUnshownWrite, leaves the texture as it was.
    if (!Runtime::Exists() || !Runtime::Get().GetPlatform().ReadPixels(rgba, sw, sh) || sw <= 0 || sh <= 0) {
      Log::Write("Texture '", name, "': ReadPixels found no render target and no presented frame");
      return;
    }
    // The frame is turned over into bottom-first rows, so the copy loop can index either source
    // the same way.
    screen.resize(static_cast<size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
      std::memcpy(screen.data() + static_cast<size_t>(sh - 1 - y) * sw, rgba.data() + static_cast<size_t>(y) * sw * 4,
                  static_cast<size_t>(sw) * 4);
    src = screen.data();
  }
  // The casts drop fractions towards zero: a source x of 10.7 starts at column 10.
  int x0 = static_cast<int>(source.x), y0 = static_cast<int>(source.y);
  int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  BeginUnshownWrite();
  std::span<Color32> dst = WritablePixels();
  for (int j = 0; j < h; ++j) {
    int sy = y0 + j, dy = destY + j;
    if (sy < 0 || sy >= sh || dy < 0 || dy >= Height()) continue;
    for (int i = 0; i < w; ++i) {
      // Source and destination advance together, so a skipped pixel leaves a gap and does not
      // shift the rest: with x0 = -2 and destX = 0, the first two columns are skipped and source
      // column 0 goes to column 2.
      int sx = x0 + i, dx = destX + i;
      if (sx < 0 || sx >= sw || dx < 0 || dx >= Width()) continue;
      dst[static_cast<size_t>(dy) * Width() + dx] = src[static_cast<size_t>(sy) * sw + sx];
    }
  }
}

// Without an area the whole texture counts as changed, even after a single SetPixel.
void Texture2D::Apply() { MarkChanged(); }

Image Texture2D::ToImage() const {
  Image image;
  image.width = Width();
  image.height = Height();
  image.rgba.resize(static_cast<size_t>(Width()) * Height() * 4);
  size_t rowBytes = static_cast<size_t>(Width()) * 4;
  // The reverse of CopyFromImage, so an image loaded and converted back keeps its row order.
  for (int y = 0; y < Height(); ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(Height() - 1 - y) * rowBytes, Row(y), rowBytes);
  return image;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::string error;
  std::optional<std::vector<uint8_t>> png = ImageCodec::EncodePng(ToImage(), &error);
  if (!png) {
    Log::Write("Texture '", name, "' could not be encoded as PNG: ", error);
    return {};
  }
  return std::move(*png);
}

}  // namespace engine
