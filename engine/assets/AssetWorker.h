// One background thread that reads and decodes asset files in request order, so the main thread
// never waits on the disk. Started by the first job; Stop drops the jobs not yet begun.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class AssetWorker {
 public:
  AssetWorker() = default;
  ~AssetWorker();
  AssetWorker(const AssetWorker&) = delete;
  AssetWorker& operator=(const AssetWorker&) = delete;

  void Post(std::function<void()> job);
  // Waits for the running job, drops the rest and ends the thread; Post starts it again.
  void Stop();

 private:
  void Loop();
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace engine
