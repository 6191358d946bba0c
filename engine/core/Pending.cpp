#include "engine/core/Pending.h"

#include "engine/core/MainThread.h"

namespace engine {

void Pending::OnCompleted(std::function<void()> callback) {
  if (_done) {
    // Never inside the caller's own call: report on the next frame instead.
    MainThread::Post(std::move(callback));
    return;
  }
  _callbacks.push_back(std::move(callback));
}

void Pending::Complete() {
  if (_done) return;
  _done = true;
  _progress = 1;
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& c : callbacks) c();
}

}  // namespace engine
