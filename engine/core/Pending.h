// Base of every asynchronous handle a routine can wait on (asset loads, web requests, scene loads).
// State changes happen on the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Pending {
 public:
  virtual ~Pending() = default;
  bool IsDone() const { return _done; }
  // 0 to 1.
  virtual float Progress() const { return _done ? 1.0f : _progress; }

  // Called once on completion, on the main thread; at once (in a later frame phase) when already done.
  void OnCompleted(std::function<void()> callback);

 protected:
  void SetProgress(float p) { _progress = p; }
  // Marks the handle done and runs the completion callbacks.
  void Complete();

 private:
  bool _done = false;
  float _progress = 0;
  std::vector<std::function<void()>> _callbacks;
};

}  // namespace engine
