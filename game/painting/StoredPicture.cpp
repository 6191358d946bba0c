/*
 * Loads a stored picture into a texture after waiting for pending writes of the same path. A
 * missing file gives nullptr quietly, while one that fails to load is set aside and logged; a size
 * mismatch is only logged.
 */
#include "game/painting/StoredPicture.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PersistentData.h"
#include "game/painting/PictureWriter.h"

namespace game {

std::shared_ptr<engine::Texture2D> StoredPicture::Read(const std::string& path, int width, int height,
                                                       const char* who) {
  if (path.empty()) return nullptr;
  // Blocks the calling thread, and must come before the existence check, since a first save may
  // not have created the file yet.
  PictureWriter::WaitFor(path);  // a save still under way is the picture to read
  if (!engine::PersistentData::FileExists(path)) return nullptr;
  // Bounds the read by the expected dimensions, so an oversized file is refused instead of being
  // decoded.
  size_t limit = engine::ImageCodec::MaxPngBytes(width, height);
  engine::PersistentData::ReadFailure why = engine::PersistentData::ReadFailure::None;
  std::optional<std::vector<uint8_t>> bytes = engine::PersistentData::ReadAllBytes(path, limit, &why);
  std::string name = std::filesystem::path(path).stem().string();
  std::shared_ptr<engine::Texture2D> picture = bytes ? engine::Texture2D::LoadFromBytes(*bytes, name) : nullptr;
  if (!picture) {
    // The size failure is tested first; otherwise, bytes being present means the read worked and
    // the decoding failed.
    const char* reason = why == engine::PersistentData::ReadFailure::TooLarge
                             ? "is larger than a picture of its size can be"
                         : bytes ? "is not a picture"
                                 : "cannot be read";
    std::string aside = engine::PersistentData::KeepAside(path);
    engine::Log::Write(who, ": the stored picture ", path, " ", reason, aside.empty() ? "" : "; kept as ", aside,
                       "; painting starts empty");
    return nullptr;
  }
  // A width or height of zero or less skips the comparison.
  if (width > 0 && height > 0 && (picture->Width() != width || picture->Height() != height))
    engine::Log::Write(who, ": the stored picture ", path, " is ", picture->Width(), "x", picture->Height(), ", not ",
                       width, "x", height, "; it is stretched to fit");
  return picture;
}

}  // namespace game
