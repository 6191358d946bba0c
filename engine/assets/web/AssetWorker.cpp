// The asset worker of the browser build, which runs no threads: the jobs run on the main thread at the
// start of the frames after they were posted, in request order, for at most a few milliseconds a
// frame, so a scene's many loads never hold one frame up for long. Their completions still reach the
// game on a later frame, as on the desktop. A headless run holds each completion to a set frame and
// waits for it there; with no other thread to do the work meanwhile, every job posted runs on the next
// frame in such a run, so none can be due before it has run.
#include "engine/assets/AssetWorker.h"

#include <emscripten.h>

#include <memory>

#include "engine/core/MainThread.h"

namespace engine {
namespace {

constexpr double FRAME_BUDGET_MS = 8;

}  // namespace

AssetWorker::~AssetWorker() { Stop(); }

void AssetWorker::Post(std::function<void()> job) {
  _jobs.push_back(std::move(job));
  if (_jobs.size() == 1) MainThread::Post([this] { Loop(); });  // else a turn is already on its way
}

void AssetWorker::Stop() {
  // A turn already posted finds no jobs and ends.
  _jobs.clear();
}

void AssetWorker::Loop() {
  const double start = emscripten_get_now();
  const bool all = MainThread::JobFrames() > 0;
  while (!_jobs.empty() && (all || emscripten_get_now() - start < FRAME_BUDGET_MS)) {
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();
    job();
  }
  if (!_jobs.empty()) MainThread::Post([this] { Loop(); });
}

}  // namespace engine
