/*
 * Keeps two stores under one mutex: a queue of work to run next, and a map of held jobs that must
 * run on a set frame. Finish fills in a held job's entry or, for a job that is not held, appends
 * to the queue. RunPending advances the frame count, takes out what is due and runs it after
 * unlocking, so that work can itself post or start jobs.
 */
#include "engine/core/MainThread.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
struct HeldResult {
  int64_t dueFrame = 0;
  bool finished = false;
  std::function<void()> work;
};

std::mutex gMutex;
std::condition_variable gFinished;
std::vector<std::function<void()>> gQueue;
std::map<uint64_t, HeldResult> gHeld;  // by job, in the order the jobs were started
uint64_t gLastJob = 0;
int64_t gFrame = 0;
int gJobFrames = 0;
std::thread::id gMain = std::this_thread::get_id();

void Run(std::vector<std::function<void()>>& batch) {
  for (auto& w : batch)
    if (w) w();
}
}  // namespace

MainThread::Job::~Job() {
  // Without this, RunPending would wait forever for a held job whose worker gave up.
  if (!_finished) Finish({});
}

void MainThread::Job::Finish(std::function<void()> work) {
  std::lock_guard lock(gMutex);
  if (_finished) return;
  _finished = true;
  auto held = _id ? gHeld.find(_id) : gHeld.end();
  if (held == gHeld.end()) {
    if (work) gQueue.push_back(std::move(work));
    return;
  }
  held->second.work = std::move(work);
  held->second.finished = true;
  gFinished.notify_all();
}

void MainThread::Post(std::function<void()> work) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(work));
}

std::shared_ptr<MainThread::Job> MainThread::StartJob() {
  std::lock_guard lock(gMutex);
  if (gJobFrames <= 0) return std::make_shared<Job>(0);
  uint64_t id = ++gLastJob;
  // With 3 job frames, a job started while gFrame is 10 runs in the RunPending call that raises it
  // to 13.
  gHeld[id].dueFrame = gFrame + gJobFrames;
  return std::make_shared<Job>(id);
}

void MainThread::SetJobFrames(int frames) {
  std::lock_guard lock(gMutex);
  gJobFrames = frames;
}

int MainThread::JobFrames() {
  std::lock_guard lock(gMutex);
  return gJobFrames;
}

void MainThread::RunPending() {
  std::vector<std::function<void()>> due, batch;
  {
    std::unique_lock lock(gMutex);
    ++gFrame;
    // Ids rise in start order, so the first entry is the oldest job, and one not yet due ends the
    // loop.
    while (!gHeld.empty() && gHeld.begin()->second.dueFrame <= gFrame) {
      auto first = gHeld.begin();
      // Waiting releases the mutex so that Finish can get in; jobs added meanwhile leave a
      // std::map iterator valid.
      gFinished.wait(lock, [&] { return first->second.finished; });
      due.push_back(std::move(first->second.work));
      gHeld.erase(first);
    }
    // Work posted while this batch runs lands in the emptied queue and waits for the next call.
    batch.swap(gQueue);
  }
  Run(due);
  Run(batch);
}

void MainThread::RunArrived() {
  std::vector<std::function<void()>> arrived;
  {
    std::lock_guard lock(gMutex);
    for (auto it = gHeld.begin(); it != gHeld.end();) {
      if (!it->second.finished) {
        ++it;
        continue;
      }
      arrived.push_back(std::move(it->second.work));
      it = gHeld.erase(it);
    }
    for (auto& w : gQueue) arrived.push_back(std::move(w));
    gQueue.clear();
  }
  Run(arrived);
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }
void MainThread::BindToCurrentThread() { gMain = std::this_thread::get_id(); }

}  // namespace engine
