// Base of everything a Ref<T> can point at (scene objects and components), and the handle itself.
// Handles are index + generation into one table; a destroyed target reads as empty.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is the empty id
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }
  // Looks up a live object; nullptr once it is destroyed.
  static Object* Find(ObjectId id);

 protected:
  Object();

 private:
  ObjectId _id;
};

// Weak handle to a scene object or component.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}  // NOLINT
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : _id(other.Id()) {}  // NOLINT

  // A handle of a base type narrowed to a derived one; empty if the target is of another type.
  template <class U>
  static Ref<T> Cast(const Ref<U>& other) {
    return Ref<T>(dynamic_cast<T*>(other.Get()));
  }

  T* Get() const {
    Object* o = Object::Find(_id);
    if constexpr (std::is_same_v<T, Object>) {
      return o;
    } else {
      return static_cast<T*>(o);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return static_cast<bool>(_id); }
  void Reset() { _id = {}; }
  ObjectId Id() const { return _id; }
  template <class U>
  bool operator==(const Ref<U>& other) const { return _id == other.Id(); }

 private:
  ObjectId _id;
};

}  // namespace engine
