// Work handed from worker threads to the main thread; run at the start of the next frame.
#pragma once

#include <functional>

namespace engine {

class MainThread {
 public:
  static void Post(std::function<void()> work);  // any thread
  static void RunPending();                      // main thread, once per frame
  static bool IsMainThread();
  static void BindToCurrentThread();
};

}  // namespace engine
