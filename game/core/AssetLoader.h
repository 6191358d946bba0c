// The game's one gateway to the addressable asset store: every call forwards to it in one step and
// hands back a pending load that a routine can wait on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"

namespace game {

class AssetLoader {
 public:
  template <class T>
  using Handle = std::shared_ptr<engine::AssetLoad<T>>;
  template <class T>
  using Callback = std::function<void(engine::AssetLoad<T>&)>;

  template <class T>
  static Handle<T> Load(const std::string& address) {
    return engine::AssetStore::Get().Load<T>(address);
  }
  // Without a callback nothing is requested at all.
  template <class T>
  static void Load(const std::string& address, Callback<T> callback) {
    if (!callback) return;
    Load<T>(address)->OnCompleted(std::move(callback));
  }
  template <class T>
  static Handle<T> Load(const engine::AssetReference& reference) {
    return engine::AssetStore::Get().Load<T>(reference);
  }
  template <class T>
  static void Load(const engine::AssetReference& reference, Callback<T> callback) {
    if (!callback) return;
    Load<T>(reference)->OnCompleted(std::move(callback));
  }
  template <class T>
  static std::shared_ptr<engine::AssetListLoad<T>> LoadAll(const std::string& label,
                                                           std::function<void(const std::shared_ptr<T>&)> every = {}) {
    return engine::AssetStore::Get().LoadAll<T>(label, std::move(every));
  }
  // Each reference in order; the callback runs once per request as each completes.
  template <class T>
  static void LoadAll(const std::vector<engine::AssetReference>& references, Callback<T> callback) {
    for (const auto& r : references) {
      auto handle = Load<T>(r);
      if (callback) handle->OnCompleted(callback);
    }
  }
};

}  // namespace game
