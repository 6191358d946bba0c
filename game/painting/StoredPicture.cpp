/*
 * Turns a picture file into a texture of the size the caller expects. Read waits for a pending
 * save of the same path, loads the bytes under a size limit and decodes them. A file that fails
 * either step is set aside and logged, and one of another size goes through Scaled, which builds a
 * new texture and leaves its source untouched.
 */
#include "game/painting/StoredPicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"

namespace game {

std::shared_ptr<engine::Texture2D> StoredPicture::Read(const std::string& path, int width, int height,
                                                       const char* who) {
  if (path.empty()) return nullptr;
  engine::PictureWriter::WaitFor(path);  // a save still under way is the picture to read
  if (!engine::PersistentData::FileExists(path)) return nullptr;
  size_t limit = engine::ImageCodec::MaxPngBytes(width, height);
  engine::PersistentData::ReadFailure why = engine::PersistentData::ReadFailure::None;
  std::optional<std::vector<uint8_t>> bytes = engine::PersistentData::ReadAllBytes(path, limit, &why);
  std::string name = std::filesystem::path(path).stem().string();
  std::shared_ptr<engine::Texture2D> picture = bytes ? engine::Texture2D::LoadFromBytes(*bytes, name) : nullptr;
  if (!picture) {
    // The size failure is tested first; after that, having bytes means the read worked and the
    // decoding failed.
    const char* reason = why == engine::PersistentData::ReadFailure::TooLarge
                             ? "is larger than a picture of its size can be"
                         : bytes ? "is not a picture"
                                 : "cannot be read";
    std::string aside = engine::PersistentData::KeepAside(path);
    engine::Log::Write(who, ": the stored picture ", path, " ", reason, aside.empty() ? "" : "; kept as ", aside,
                       "; painting starts empty");
    return nullptr;
  }
  // A width or height of zero or less skips the check, and the picture is returned at its own
  // size.
  if (width > 0 && height > 0 && (picture->Width() != width || picture->Height() != height)) {
    engine::Log::Write(who, ": the stored picture ", path, " is ", picture->Width(), "x", picture->Height(), ", not ",
                       width, "x", height, "; it is scaled to fit");
    return Scaled(*picture, width, height);
  }
  return picture;
}

std::shared_ptr<engine::Texture2D> StoredPicture::Scaled(const engine::Texture2D& picture, int width, int height) {
  int sw = picture.Width(), sh = picture.Height();
  auto out = std::make_shared<engine::Texture2D>(width, height);
  out->name = picture.name;
  if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return out;
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * height);
  auto at = [&](int x, int y) { return picture.Row(std::clamp(y, 0, sh - 1))[std::clamp(x, 0, sw - 1)]; };
  for (int y = 0; y < height; ++y) {
    // Pixel centres are matched, not corners. Going from 2 rows to 4, row 0 gives 0.5 * 2 / 4 -
    // 0.5 = -0.25, so y0 is -1 and ty 0.75, and clamping makes both taps row 0. A plain cast would
    // round to 0 and give a negative weight.
    float fy = (y + 0.5f) * sh / height - 0.5f;
    int y0 = static_cast<int>(std::floor(fy));
    float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      float fx = (x + 0.5f) * sw / width - 0.5f;
      int x0 = static_cast<int>(std::floor(fx));
      float tx = fx - x0;
      float sum[4] = {0, 0, 0, 0};
      const float weights[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
      const engine::Color32 taps[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
      // Colour counts by its alpha: opaque red and a clear pixel at half weight each sum to alpha
      // 127.5, and dividing by it gives red 255 again, with alpha 128.
      for (int k = 0; k < 4; ++k) {
        float a = taps[k].a * weights[k];
        sum[0] += taps[k].r * a, sum[1] += taps[k].g * a, sum[2] += taps[k].b * a, sum[3] += a;
      }
      engine::Color32& o = pixels[static_cast<size_t>(y) * width + x];
      // Every tap that counts is fully clear, so there is no alpha to divide by.
      if (sum[3] <= 0) {
        o = {};
        continue;
      }
      auto channel = [&](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v / sum[3]), 0L, 255L)); };
      o = {channel(sum[0]), channel(sum[1]), channel(sum[2]),
           static_cast<uint8_t>(std::clamp(std::lround(sum[3]), 0L, 255L))};
    }
  }
  out->SetPixels32(pixels);
  out->Apply();
  return out;
}

}  // namespace game
