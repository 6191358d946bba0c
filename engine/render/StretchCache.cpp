#include "engine/render/StretchCache.h"

namespace engine {

size_t StretchCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>()(k.serial) ^ (std::hash<uint64_t>()(k.version) << 1);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.linear ? 1 : 0, static_cast<int>(k.tint), int{k.form}})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h ^ std::hash<uint64_t>()(k.shape);
}

const uint8_t* StretchCache::Get(const Key& key, const std::function<void(uint8_t*)>& fill,
                                 std::vector<int32_t>** runs) {
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    _recent.push_front(key);
    Entry e;
    e.firstFrame = e.lastFrame = _frame;
    e.order = _recent.begin();
    _entries.emplace(key, std::move(e));
    return nullptr;
  }
  Entry& e = it->second;
  e.lastFrame = _frame;
  _recent.splice(_recent.begin(), _recent, e.order);
  if (runs) *runs = &e.runs;
  if (!e.pixels.empty()) return e.pixels.data();
  if (e.firstFrame == _frame) return nullptr;  // drawn twice in one frame is not yet "kept"
  size_t bytes = static_cast<size_t>(key.dw) * key.dh * 4;
  if (bytes > BUDGET_BYTES) return nullptr;
  e.runs.clear();
  // Make room: the least recently drawn go first (never the one asked for, now at the front).
  while (_bytes + bytes > BUDGET_BYTES && _recent.size() > 1) Evict(_entries.find(_recent.back()));
  e.pixels.resize(bytes);
  fill(e.pixels.data());
  _bytes += bytes;
  return e.pixels.data();
}

void StretchCache::Evict(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
  if (it == _entries.end()) return;
  _bytes -= it->second.pixels.size();
  _recent.erase(it->second.order);
  _entries.erase(it);
}

void StretchCache::EndFrame() {
  ++_frame;
  while (!_recent.empty()) {
    auto it = _entries.find(_recent.back());
    if (_frame - it->second.lastFrame <= IDLE_FRAMES) break;
    Evict(it);
  }
}

void StretchCache::Clear() {
  _entries.clear();
  _recent.clear();
  _bytes = 0;
}

}  // namespace engine
