/*
 * Runs posted jobs one at a time on a thread that the first Post starts; the mutex covers the
 * queue and stop flag, not the running job.
 */
#include "engine/assets/AssetWorker.h"

namespace engine {

AssetWorker::~AssetWorker() { Stop(); }

void AssetWorker::Post(std::function<void()> job) {
  std::lock_guard lock(_mutex);
  _jobs.push_back(std::move(job));
  if (!_thread.joinable()) {
    // Reset before the thread starts, or a flag left by Stop would end the new loop at once.
    _stopping = false;
    _thread = std::thread([this] { Loop(); });
  }
  _wake.notify_one();
}

void AssetWorker::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _jobs.clear();
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

void AssetWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    job();
  }
}

}  // namespace engine
