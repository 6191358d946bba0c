// A component type with one registered instance; asking for it finds or creates one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace game {

// The registered instance; when it is empty or destroyed, the first loaded T, else a new object with one.
template <class T>
T* FindOrCreateInstance(engine::Ref<T>& registered) {
  if (!registered) {
    T* found = engine::Runtime::FindObjectOfType<T>();
    if (!found) found = &engine::SceneObject::Create(typeid(T).name()).AddComponent<T>();
    registered = found;
  }
  return registered.Get();
}

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() { return FindOrCreateInstance(_instance); }
  // A later instance to wake replaces an earlier one.
  void OnWake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline engine::Ref<T> _instance;
};

}  // namespace game
