// A component type with one registered instance; asking for it finds or creates one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!_instance) {
      T* found = engine::Runtime::FindObjectOfType<T>();
      if (!found) found = &engine::SceneObject::Create(typeid(T).name()).AddComponent<T>();
      _instance = found;
    }
    return _instance.Get();
  }
  // A later instance to wake replaces an earlier one.
  void OnWake() override { _instance = static_cast<T*>(this); }

 protected:
  static inline engine::Ref<T> _instance;
};

}  // namespace game
