// Maps the objects and components of a hierarchy being copied to their copies, so that references
// into the copied hierarchy point at the copies while references elsewhere stay as they are.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class CopyContext {
 public:
  void Add(const Object& original, Object& copy) { _copies[Key(original.Id())] = &copy; }
  // The copy of an original, or nullptr when the original lies outside the copied hierarchy.
  Object* FindCopy(ObjectId original) const {
    auto it = _copies.find(Key(original));
    return it == _copies.end() ? nullptr : it->second;
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    Object* copy = FindCopy(original.Id());
    if (!copy) return original;
    T* typed = dynamic_cast<T*>(copy);
    return typed ? Ref<T>(typed) : original;
  }

 private:
  static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
  std::unordered_map<uint64_t, Object*> _copies;
};

}  // namespace engine
