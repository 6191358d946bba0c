/*
 * Registers each object in a slot table on construction and frees the slot on destruction, so that
 * an index and generation pair resolves either to the live object or to null.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
};
ObjectTable& Table() {
  static ObjectTable t;
  return t;
}
}  // namespace

Object::Object() {
  ObjectTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  _id = {index, t.slots[index].generation};
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& s = t.slots[_id.index];
  assert(s.object == this);
  s.object = nullptr;
  // Raising the generation makes old ids fail in Find even after the slot is reused: id {5, 1}
  // misses once slot 5 is at generation 2.
  ++s.generation;
  t.freeList.push_back(_id.index);
}

Object* Object::Find(ObjectId id) {
  if (!id) return nullptr;
  ObjectTable& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
