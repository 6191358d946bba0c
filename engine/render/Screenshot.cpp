/*
 * Turns the last presented frame into a PNG, either on the calling thread or through the picture
 * writer, and passes requests for later frames to the RenderSystem. Save chains Capture and Write,
 * while WriteInBackground queues a picture and learns the outcome in a callback. Failures on both
 * routes end in Failed, which logs them and raises one process-wide count.
 */
#include "engine/render/Screenshot.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"

namespace engine {
namespace {
std::atomic<int> failures{0};
// Captures waiting for the writer at most; the next one waits for the oldest to be written.
constexpr size_t MAX_UNWRITTEN = 4;
}  // namespace

int Screenshot::Failures() { return failures.load(); }

void Screenshot::Failed(const std::string& message) {
  ++failures;
  Log::Line(message);
}

std::optional<Image> Screenshot::Capture() {
  if (!Runtime::Exists()) return std::nullopt;
  Image image;
  if (!Runtime::Get().GetPlatform().ReadPixels(image.rgba, image.width, image.height) || image.width <= 0)
    return std::nullopt;
  return image;
}

bool Screenshot::Save(const std::string& path) {
  std::optional<Image> image = Capture();
  if (!image) {
    Failed("Screenshot '" + path + "' not written: no frame was drawn");
    return false;
  }
  return Write(path, *image);
}

bool Screenshot::Write(const std::string& path, const Image& image) {
  std::string error;
  auto png = ImageCodec::EncodePng(image, &error);
  if (!png) {
    Failed("Screenshot '" + path + "' could not be encoded: " + error);
    return false;
  }
  if (!PersistentData::WriteAllBytes(path, *png)) {
    Failed("Screenshot '" + path + "' could not be written");
    return false;
  }
  return true;
}

void Screenshot::WriteInBackground(const std::string& path, Image image) {
  // Waiting comes before queueing: with four pictures unwritten this blocks until three remain, so
  // the new one makes four again.
  PictureWriter::WaitForFewer(MAX_UNWRITTEN);
  // The callback keeps its own copy of path, since it can run after this call has returned and the
  // caller's string is gone.
  PictureWriter::WriteInBackground(path, std::move(image), [path](bool written) {
    if (!written) Failed("Screenshot '" + path + "' could not be written");
  });
}

void Screenshot::WaitForWrites() { PictureWriter::WaitForAll(); }

void Screenshot::SaveNextFrame(const std::string& path) {
  if (Runtime::Exists()) Runtime::Get().System<RenderSystem>().CaptureNextFrame(path);
}

void Screenshot::SaveEvery(int frames, const std::string& folder) {
  if (Runtime::Exists()) Runtime::Get().System<RenderSystem>().CaptureEvery(frames, folder);
}

void Screenshot::SaveAtExit(const std::string& path) {
  if (Runtime::Exists()) Runtime::Get().System<RenderSystem>().CaptureAtExit(path);
}

}  // namespace engine
