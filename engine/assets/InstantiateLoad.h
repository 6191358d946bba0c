// The pending instantiation of an object template named by its catalogue address: once the template
// has loaded, a live copy is placed (at the end of the active scene's roots, or under the parent) and
// woken, on the main thread, and the handle completes with it. A failed load, or a parent destroyed
// meanwhile, gives an empty result and one log line.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Pending.h"
#include "engine/core/SceneObject.h"

namespace engine {

class AssetStore;

class InstantiateLoad : public Pending {
 public:
  explicit InstantiateLoad(std::string address) : _address(std::move(address)) {}

  const std::string& Address() const { return _address; }
  // The instance; empty before completion, after a failure and once the instance is destroyed.
  SceneObject* Result() const { return _result.Get(); }

 private:
  friend class AssetStore;
  void Finish(SceneObject* instance) {
    _result = Ref<SceneObject>(instance);
    Complete();
  }
  std::string _address;
  Ref<SceneObject> _result;
};

}  // namespace engine
