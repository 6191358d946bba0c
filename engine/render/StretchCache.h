// Pictures kept from frame to frame as they are drawn: stretched to the drawn size (full-screen art on
// any screen, a scaled button) and baked to their tint (text, stamps), so they are made once and then
// only copied or laid over, until their pixels, the part shown, the size or the tint change. A picture is kept from its
// second frame at the same size on, so one whose size animates is never stored; pictures left undrawn for a while, or
// the least recently drawn ones over the memory budget, are dropped. Asking for pictures allocates nothing once the
// cache has seen as many at a time as the drawing asks for: the places of dropped pictures are used again, and so is
// their storage (MAX_SPARE_BYTES of it at most, besides the budget), so pictures that come and go every second (dust,
// a fading sign, what a zooming camera draws at a new size) take the storage of those that went before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class StretchCache {
 public:
  struct Key {
    uint64_t serial = 0, version = 0;    // the picture and its pixels' version
    int sx = 0, sy = 0, sw = 0, sh = 0;  // the part stretched
    int dw = 0, dh = 0;                  // its drawn size
    bool linear = false;
    uint32_t tint = 0;   // the tint baked in (RGBA bytes), 0 for none
    uint8_t form = 0;    // how the pixels are kept (the drawer's choice: as they are, tinted, ...)
    uint64_t shape = 0;  // for a turned picture, a hash of where its corners and texels lie; 0 upright
    bool operator==(const Key&) const = default;
  };
  static constexpr size_t DEFAULT_BUDGET_BYTES = size_t{96} << 20;
  // Undrawn this long (half a second at 60 frames a second), a picture is dropped: a camera's zoom
  // leaves one picture behind at every size it passed through.
  static constexpr int IDLE_FRAMES = 30;
  // The storage of dropped pictures held for new ones (dust, sparks, signs, what a zooming camera draws at a new
  // size every few frames: pictures that come and go), at most, besides the budget.
  static constexpr size_t MAX_SPARE_BYTES = size_t{2} << 20;

  // The stretched pixels (RGBA rows of dw pixels, top row first), handed to fill(uint8_t* pixels) when
  // made now, because the key was asked for in an earlier frame; nullptr the first time, when the caller
  // stretches for itself. The new pixels are not cleared: fill makes them (or the parts it draws, when it
  // makes the rest later). runs and spans, when given, point at lists kept with the pixels for the
  // drawer's own use (empty whenever the pixels are new). hold > 1 keeps the picture only once it has been
  // asked for on hold + 1 frames in a row (one frame missed in between is let pass): a large one is not
  // made for a camera's zoom pausing a frame.
  template <class Fill>
  uint8_t* Get(const Key& key, Fill&& fill, std::vector<int32_t>** runs = nullptr,
               std::vector<int32_t>** spans = nullptr, int hold = 1) {
    uint8_t* empty = nullptr;
    uint8_t* kept = Find(key, runs, spans, hold, &empty);
    if (empty) fill(empty);
    return kept;
  }
  // Ages the entries and drops those idle too long (called once a frame).
  void EndFrame();
  void Clear();
  // The bytes of pixels kept at most; lowering it drops the least recently drawn at once.
  void SetBudget(size_t bytes);
  size_t Budget() const { return _budget; }
  size_t Bytes() const { return _bytes; }
  size_t Size() const { return _entries.size(); }
  // The bytes of storage held from dropped pictures for the next ones (MAX_SPARE_BYTES at most).
  size_t SpareBytes() const { return _spareBytes; }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  // A picture's pixels and the drawer's list, kept together: a dropped picture's go to the next one.
  struct Storage {
    std::unique_ptr<uint8_t[]> pixels;
    size_t bytes = 0;  // of pixels
    std::vector<int32_t> runs;
    size_t Capacity() const { return bytes + runs.capacity() * sizeof(int32_t); }
  };
  struct Entry {
    std::unique_ptr<uint8_t[]> pixels;
    size_t bytes = 0;  // of pixels, at least the picture's
    std::vector<int32_t> runs, spans;
    int64_t lastFrame = 0;
    int64_t firstFrame = 0;
    int heldFrames = 0;  // frames in a row it has been asked for, after the first
    std::list<Key>::iterator order;  // place in _recent
  };
  using Map = std::unordered_map<Key, Entry, KeyHash>;
  // The entry's kept pixels, or nullptr; *empty is set to pixels made now for the caller to fill.
  uint8_t* Find(const Key& key, std::vector<int32_t>** runs, std::vector<int32_t>** spans, int hold,
                uint8_t** empty);
  Entry& Insert(const Key& key);
  void Evict(Map::iterator it);
  // Gives the entry the smallest spare storage that holds bytes of pixels, if there is one.
  void TakeSpareStorage(Entry& e, size_t bytes);

  Map _entries;
  std::list<Key> _recent;  // most recently drawn first
  // Places of dropped entries, kept for the next new ones.
  std::vector<Map::node_type> _spareEntries;
  std::list<Key> _spareOrder;
  std::vector<Storage> _spareStorage;
  size_t _spareBytes = 0;
  size_t _bytes = 0;
  size_t _budget = DEFAULT_BUDGET_BYTES;
  int64_t _frame = 0;
};

}  // namespace engine
