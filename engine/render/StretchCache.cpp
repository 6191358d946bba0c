#include "engine/render/StretchCache.h"

#include <functional>

namespace engine {
namespace {

// Entries dropped and kept for reuse at most; more are freed.
constexpr size_t MAX_SPARE = 256;

}  // namespace

size_t StretchCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>()(k.serial) ^ (std::hash<uint64_t>()(k.version) << 1);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.linear ? 1 : 0, static_cast<int>(k.tint), int{k.form}})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h ^ std::hash<uint64_t>()(k.shape);
}

StretchCache::Entry& StretchCache::Insert(const Key& key) {
  if (_spareOrder.empty())
    _recent.push_front(key);
  else {
    _recent.splice(_recent.begin(), _spareOrder, _spareOrder.begin());
    _recent.front() = key;
  }
  Entry* e = nullptr;
  if (_spareEntries.empty()) {
    e = &_entries.emplace(key, Entry{}).first->second;
  } else {
    Map::node_type node = std::move(_spareEntries.back());
    _spareEntries.pop_back();
    node.key() = key;
    e = &_entries.insert(std::move(node)).position->second;
  }
  e->firstFrame = e->lastFrame = _frame;
  e->heldFrames = 0;
  e->order = _recent.begin();
  return *e;
}

uint8_t* StretchCache::Find(const Key& key, std::vector<int32_t>** runs, std::vector<int32_t>** spans, int hold,
                            uint8_t** empty) {
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    Insert(key);
    return nullptr;
  }
  Entry& e = it->second;
  // Frames it has been asked for in a row; one frame missed in between is let pass, two start again.
  if (e.lastFrame != _frame) e.heldFrames = e.lastFrame + 2 < _frame ? 0 : e.heldFrames + 1;
  e.lastFrame = _frame;
  _recent.splice(_recent.begin(), _recent, e.order);
  if (runs) *runs = &e.runs;
  if (spans) *spans = &e.spans;
  if (e.pixels) return e.pixels.get();
  if (e.firstFrame == _frame) return nullptr;  // drawn twice in one frame is not yet "kept"
  if (hold > 1 && e.heldFrames < hold) return nullptr;
  size_t bytes = static_cast<size_t>(key.dw) * key.dh * 4;
  if (bytes > _budget) return nullptr;
  e.runs.clear();
  e.spans.clear();
  // Make room: the least recently drawn go first (never the one asked for, now at the front).
  while (_bytes + bytes > _budget && _recent.size() > 1) Evict(_entries.find(_recent.back()));
  // Left as the system gives it: clearing a picture about to be drawn over costs as much as a copy.
  e.pixels.reset(new uint8_t[bytes]);
  e.bytes = bytes;
  _bytes += bytes;
  *empty = e.pixels.get();
  return e.pixels.get();
}

void StretchCache::Evict(Map::iterator it) {
  if (it == _entries.end()) return;
  _bytes -= it->second.bytes;
  if (_spareEntries.size() >= MAX_SPARE) {
    _recent.erase(it->second.order);
    _entries.erase(it);
    return;
  }
  _spareOrder.splice(_spareOrder.begin(), _recent, it->second.order);
  Map::node_type node = _entries.extract(it);
  // The pixels go back to the system; the entry's place stays for the next new picture.
  node.mapped().pixels.reset();
  node.mapped().bytes = 0;
  std::vector<int32_t>().swap(node.mapped().runs);
  std::vector<int32_t>().swap(node.mapped().spans);
  _spareEntries.push_back(std::move(node));
}

void StretchCache::EndFrame() {
  ++_frame;
  while (!_recent.empty()) {
    auto it = _entries.find(_recent.back());
    if (_frame - it->second.lastFrame <= IDLE_FRAMES) break;
    Evict(it);
  }
}

void StretchCache::SetBudget(size_t bytes) {
  _budget = bytes;
  while (_bytes > _budget && !_recent.empty()) Evict(_entries.find(_recent.back()));
}

void StretchCache::Clear() {
  _entries.clear();
  _recent.clear();
  _spareEntries.clear();
  _spareOrder.clear();
  _bytes = 0;
}

}  // namespace engine
