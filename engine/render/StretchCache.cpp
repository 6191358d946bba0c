#include "engine/render/StretchCache.h"

#include <functional>
#include <utility>

namespace engine {
namespace {

// Entries dropped and kept for reuse at most; more are freed. A camera's zoom asks for a new size of every
// picture on the screen every frame, a couple of thousand entries in the half second they stay: kept, the
// next zoom makes none (about 250 bytes an entry).
constexpr size_t MAX_SPARE = 4096;
// Storage of dropped pictures held for new ones at most (besides MAX_SPARE_BYTES in all).
constexpr size_t MAX_SPARE_STORAGE = 256;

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
  // A dropped picture's storage serves where one holds the picture; only otherwise is new storage made.
  if (e.bytes < bytes) TakeSpareStorage(e, bytes);
  const size_t more = e.bytes >= bytes ? 0 : bytes;
  // Make room: the least recently drawn go first (never the one asked for, now at the front).
  while (_bytes + more > _budget && _recent.size() > 1) Evict(_entries.find(_recent.back()));
  // Left as the system gives it: clearing a picture about to be drawn over costs as much as a copy.
  if (e.bytes < bytes) {
    e.pixels.reset(new uint8_t[bytes]);
    e.bytes = bytes;
  }
  _bytes += e.bytes;
  *empty = e.pixels.get();
  return e.pixels.get();
}

void StretchCache::TakeSpareStorage(Entry& e, size_t bytes) {
  // The smallest that holds the picture, at most twice its size (all of it counts against the budget while
  // the picture is kept: a small picture on a large storage would crowd out others).
  Storage* best = nullptr;
  for (Storage& s : _spareStorage) {
    if (s.bytes >= bytes && s.bytes <= 2 * bytes && (!best || s.bytes < best->bytes)) best = &s;
  }
  if (!best) return;
  _spareBytes -= best->Capacity();
  std::swap(e.pixels, best->pixels);
  std::swap(e.bytes, best->bytes);
  e.runs.swap(best->runs);
  // What the entry had (little or nothing) takes the storage's place.
  best->runs.clear();
  if (best->Capacity() == 0) {
    std::swap(*best, _spareStorage.back());
    _spareStorage.pop_back();
  } else {
    _spareBytes += best->Capacity();
  }
}

void StretchCache::Evict(Map::iterator it) {
  if (it == _entries.end()) return;
  Entry& e = it->second;
  _bytes -= e.bytes;
  // The pixels stay for a later picture while the spare storage has room.
  Storage storage{std::move(e.pixels), e.bytes, std::move(e.runs)};
  e.pixels = {};
  e.bytes = 0;
  e.runs = {};
  e.spans.clear();
  storage.runs.clear();
  const size_t capacity = storage.Capacity();
  if (capacity > 0 && _spareStorage.size() < MAX_SPARE_STORAGE && _spareBytes + capacity <= MAX_SPARE_BYTES) {
    _spareBytes += capacity;
    _spareStorage.push_back(std::move(storage));
  }
  if (_spareEntries.size() >= MAX_SPARE) {
    _recent.erase(e.order);
    _entries.erase(it);
    return;
  }
  // The entry's place stays for the next new picture.
  _spareOrder.splice(_spareOrder.begin(), _recent, e.order);
  _spareEntries.push_back(_entries.extract(it));
}

void StretchCache::EndFrame() {
  ++_frame;
  while (!_recent.empty()) {
    auto it = _entries.find(_recent.back());
    // The list is ordered by use, so the first entry still young enough ends the search. One last
    // drawn in frame 10 goes when _frame reaches 131.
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
  _spareStorage.clear();
  _spareBytes = 0;
  _bytes = 0;
}

}  // namespace engine
