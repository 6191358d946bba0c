// A singleton that lives across scene loads; a second instance removes its own scene object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "game/core/Singleton.h"

namespace game {

template <class T>
class PersistentSingleton : public engine::Behaviour {
 public:
  static T* Instance() { return FindOrCreateInstance(_instance); }
  void OnWake() override {
    if (!_instance) {
      _instance = static_cast<T*>(this);
      engine::KeepAcrossLoads(Owner());
      _enabled = true;
    } else if (_instance.Get() != static_cast<T*>(this)) {
      engine::Destroy(&Owner());
    }
  }

 protected:
  static inline engine::Ref<T> _instance;
  bool _enabled = false;
};

}  // namespace game
