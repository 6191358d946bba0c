// Pictures kept from frame to frame as they are drawn: stretched to the drawn size (full-screen art on
// any screen, a scaled button) and baked to their tint (text, stamps), so they are made once and then
// only copied or laid over, until their pixels, the part shown, the size or the tint change. A picture is kept from its
// second frame at the same size on, so one whose size animates is never stored; pictures left undrawn for a while, or
// the least recently drawn ones over the memory budget, are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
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
  static constexpr size_t BUDGET_BYTES = size_t{96} << 20;
  static constexpr int IDLE_FRAMES = 120;

  // The stretched pixels (RGBA rows of dw pixels, top row first), built now by fill when the key was
  // asked for in an earlier frame; nullptr the first time, when the caller stretches for itself.
  // runs, when given, points at a list kept with the pixels for the drawer's own use (empty at first).
  const uint8_t* Get(const Key& key, const std::function<void(uint8_t* pixels)>& fill,
                     std::vector<int32_t>** runs = nullptr);
  // Ages the entries and drops those idle too long (called once a frame).
  void EndFrame();
  void Clear();
  size_t Bytes() const { return _bytes; }
  size_t Size() const { return _entries.size(); }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::vector<uint8_t> pixels;
    std::vector<int32_t> runs;
    int64_t lastFrame = 0;
    int64_t firstFrame = 0;
    std::list<Key>::iterator order;  // place in _recent
  };
  void Evict(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  std::unordered_map<Key, Entry, KeyHash> _entries;
  std::list<Key> _recent;  // most recently drawn first
  size_t _bytes = 0;
  int64_t _frame = 0;
};

}  // namespace engine
