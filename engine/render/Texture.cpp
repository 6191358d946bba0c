#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::atomic<uint64_t> nextSerial{1};

// Textures may be dropped on any thread (a load finishing on a worker); the drawing system collects
// the serials on the main thread.
std::mutex& DestroyedMutex() {
  static std::mutex m;
  return m;
}
std::vector<uint64_t>& Destroyed() {
  static std::vector<uint64_t> serials;
  return serials;
}

}  // namespace

Texture::Texture() : _serial(nextSerial.fetch_add(1)) {}

Texture::~Texture() {
  if (!_uploaded) return;
  std::lock_guard lock(DestroyedMutex());
  Destroyed().push_back(_serial);
}

std::vector<uint64_t> Texture::TakeDestroyedSerials() {
  std::lock_guard lock(DestroyedMutex());
  std::vector<uint64_t> out;
  out.swap(Destroyed());
  return out;
}

void Texture::Allocate(int width, int height) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _pixels.assign(static_cast<size_t>(_width) * _height, Color32{});
  MarkChanged();
}

}  // namespace engine
