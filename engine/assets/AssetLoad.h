// The pending load of one asset from the store: a routine can co_await it; once done it holds the
// asset, or nothing when the load failed. Completion is reported on the main thread, never inside
// the call that made the request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Pending.h"

namespace engine {

class AssetStore;

template <class T>
class AssetLoad : public Pending, public std::enable_shared_from_this<AssetLoad<T>> {
 public:
  explicit AssetLoad(std::string key) : _key(std::move(key)) {}

  // The address or GUID that was asked for.
  const std::string& Key() const { return _key; }
  // Empty while loading and after a failure.
  const std::shared_ptr<T>& Result() const { return _result; }

  using Pending::OnCompleted;
  // Called once with this handle on completion.
  void OnCompleted(std::function<void(AssetLoad<T>&)> callback) {
    if (IsDone()) {
      // Reported on the next frame; the handle stays alive until then.
      Pending::OnCompleted([self = this->shared_from_this(), cb = std::move(callback)] { cb(*self); });
      return;
    }
    // Whoever completes the load holds the handle, so a weak capture avoids a cycle through it.
    Pending::OnCompleted([weak = this->weak_from_this(), cb = std::move(callback)] {
      if (auto self = weak.lock()) cb(*self);
    });
  }

 private:
  friend class AssetStore;
  void Finish(std::shared_ptr<T> result) {
    _result = std::move(result);
    Complete();
  }
  std::string _key;
  std::shared_ptr<T> _result;
};

}  // namespace engine
