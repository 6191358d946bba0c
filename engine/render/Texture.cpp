#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>

namespace engine {
namespace {

std::atomic<uint64_t> nextSerial{1};

// Textures may be dropped on any thread (a load finishing on a worker); the drawing system collects
// the serials on the main thread. Never destroyed: textures held in static storage are released during
// exit, after function-local statics made later are gone.
struct DestroyedList {
  std::mutex mutex;
  std::vector<uint64_t> serials;
};
DestroyedList& Destroyed() {
  static DestroyedList* list = new DestroyedList;
  return *list;
}

}  // namespace

Texture::Texture() : _serial(nextSerial.fetch_add(1)) {}

Texture::~Texture() {
  if (!_uploaded) return;
  DestroyedList& d = Destroyed();
  std::lock_guard lock(d.mutex);
  d.serials.push_back(_serial);
}

std::vector<uint64_t> Texture::TakeDestroyedSerials() {
  DestroyedList& d = Destroyed();
  std::lock_guard lock(d.mutex);
  std::vector<uint64_t> out;
  out.swap(d.serials);
  return out;
}

void Texture::Allocate(int width, int height) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _pixels.assign(static_cast<size_t>(_width) * _height, Color32{});
  MarkChanged();
}

}  // namespace engine
