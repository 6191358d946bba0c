/*
 * Holds a texture's pixels with a version number that rises on each change. While unapplied writes
 * are pending, _pixels takes them and _shown stands for what drawing still sees; MarkChanged ends
 * that split, raises the version and records the changed area, which ChangedSince later merges for
 * a caller that knows an older version. Destructors queue serials under a mutex until
 * TakeDestroyedSerials empties the list.
 */
#include "engine/render/Texture.h"

#include <algorithm>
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

void Texture::Area::Include(const Area& other) {
  if (other.Empty()) return;
  // An empty area's corners must stay out of the min and max: {0,0,0,0} with {5,5,8,8} would
  // otherwise give {0,0,8,8}.
  if (Empty()) {
    *this = other;
    return;
  }
  x0 = std::min(x0, other.x0), y0 = std::min(y0, other.y0);
  x1 = std::max(x1, other.x1), y1 = std::max(y1, other.y1);
}

Texture::Area Texture::Area::ClippedTo(int width, int height) const {
  Area a{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
  return a.Empty() ? Area{} : a;
}

void Texture::KeepShownApart() {
  _shownApart = true;
  _shownBlank = _pixelsBlank;
  // Must run before the first pending write, as it copies _pixels.
  if (!_shownBlank) _shown.assign(_pixels.begin(), _pixels.end());
}

void Texture::MakeShownBlank() const {
  _shown.assign(_pixels.size(), Color32{});
  _shownBlank = false;
}

void Texture::MarkChanged(const Area& area) {
  if (_shownApart) {
    _shownApart = _shownBlank = false;
    if (++_versionsWritten < 2) std::vector<Color32>().swap(_shown);
  }
  ++_version;
  _changes[_version % CHANGE_HISTORY] = area.ClippedTo(_width, _height);
}

bool Texture::ChangedSince(uint64_t version, Area& changed) const {
  changed = {};
  // At version 40, asking since 8 needs versions 9 to 40, exactly 32 slots; since 7 would also
  // need version 8, whose slot version 40 has overwritten.
  if (version > _version || _version - version > CHANGE_HISTORY) return false;
  for (uint64_t v = version + 1; v <= _version; ++v) changed.Include(_changes[v % CHANGE_HISTORY]);
  return true;
}

void Texture::Allocate(int width, int height) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  _pixels.assign(static_cast<size_t>(_width) * _height, Color32{});
  MarkChanged();
  _pixelsBlank = true;
}

}  // namespace engine
