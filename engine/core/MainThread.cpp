/*
 * Queues closures from several threads under a mutex and lets one thread run them in posting
 * order.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(work));
}

void MainThread::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    // Running the batch outside the lock lets work call Post without deadlock; what it posts waits
    // for the next RunPending.
    batch.swap(gQueue);
  }
  for (auto& w : batch) w();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThread::BindToCurrentThread() { gMain = std::this_thread::get_id(); }

}  // namespace engine
