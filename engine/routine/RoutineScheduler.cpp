/*
 * Each routine runs inside Resume until it suspends; Register then files its task in the list
 * matching its wait kind, and the phase method for that list resumes it later. Start makes the
 * first such call itself, so a routine may have finished when Start returns. Kill and completion
 * mark tasks with flags, and the phases skip flagged entries still sitting in their lists.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineTask::~RoutineTask() {
  if (root) root.destroy();
}

std::shared_ptr<RoutineTask> RoutineScheduler::Start(Behaviour* host, Routine routine) {
  if (!routine) return nullptr;
  auto task = std::make_shared<RoutineTask>();
  task->root = routine.Release();
  task->leaf = task->root;
  task->host = host;
  task->hostName = host ? host->Owner().Path() : std::string("(no host)");
  // Set before the first Resume, which may already reach an await that needs the task. The pointer
  // is raw; Register regains shared ownership through shared_from_this.
  task->root.promise().task = task.get();
  _all.push_back(task);
  Resume(task);
  return task;
}

void RoutineScheduler::Kill(const std::shared_ptr<RoutineTask>& task) {
  if (!task || task->dead) return;
  task->dead = true;
  task->condition = nullptr;
  task->pending.reset();
  // A routine that is on the stack right now is destroyed once it suspends (see Resume).
  if (task->resuming == 0 && task->root) {
    // Emptying root before destroying the frame keeps ~RoutineTask from destroying it a second
    // time.
    auto h = std::exchange(task->root, {});
    h.destroy();
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
  task->wait = Routine::WaitKind::None;
  // While this count is above zero the frame is on the stack, and destroying a coroutine that is
  // not suspended is undefined. Kill then only sets dead, and the outermost Resume destroys the
  // frame below.
  ++task->resuming;
  task->leaf.resume();
  --task->resuming;
  if (task->resuming == 0 && (task->dead || task->finished) && task->root) {
    task->finished = true;
    auto h = std::exchange(task->root, {});
    h.destroy();
  }
}

void RoutineScheduler::Register(RoutineTask* t) {
  auto task = t->shared_from_this();
  switch (t->wait) {
    case Routine::WaitKind::EndOfFrame:
      _endWaits.push_back(std::move(task));
      break;
    case Routine::WaitKind::PhysicsStep:
      _physicsWaits.push_back(std::move(task));
      break;
    default:
      _frameWaits.push_back(std::move(task));
      break;
  }
}

bool RoutineScheduler::Ready(const RoutineTask& t) const {
  switch (t.wait) {
    case Routine::WaitKind::NextFrame:
      // Strictly greater: a wait with frame 10 is not ready during frame 10, but is from frame 11
      // on.
      return Time::frameCount() > t.frame;
    case Routine::WaitKind::Seconds:
      return Time::time() >= t.until;
    case Routine::WaitKind::SecondsRealtime:
      return Time::unscaledTime() >= t.until;
    case Routine::WaitKind::Until:
      return !t.condition || t.condition();
    case Routine::WaitKind::Pending:
      return !t.pending || t.pending->IsDone();
    default:
      return true;
  }
}

void RoutineScheduler::ResumeAfterPhysicsStep() {
  auto batch = _batch.Take();
  batch->swap(_physicsWaits);
  for (auto& t : *batch)
    if (!t->dead && !t->finished) Resume(t);
}

void RoutineScheduler::ResumeFramePhase() {
  auto batch = _batch.Take();
  // Routines resumed below may register again. They append to _frameWaits, not to the batch being
  // iterated, so they are next checked in a later call.
  batch->swap(_frameWaits);
  for (auto& t : *batch) {
    if (t->dead || t->finished) continue;
    bool ready;
    try {
      ready = Ready(*t);
    } catch (const std::exception& e) {
      Log::Write("Routine on ", t->hostName, " failed: ", e.what());
      Kill(t);
      continue;
    }
    if (ready) {
      Resume(t);
    } else {
      _frameWaits.push_back(t);
    }
  }
  // Killed and finished tasks stay in _all until this point, which is why RunningCount tests the
  // flags.
  std::erase_if(_all, [](const std::shared_ptr<RoutineTask>& t) { return t->dead || t->finished; });
}

void RoutineScheduler::ResumeEndOfFrame() {
  auto batch = _batch.Take();
  batch->swap(_endWaits);
  for (auto& t : *batch)
    if (!t->dead && !t->finished) Resume(t);
}

void RoutineScheduler::Clear() {
  // Destroying a frame runs the destructors of its locals, which may call back into the scheduler;
  // iterating a moved-out list keeps such calls from changing it.
  auto all = std::move(_all);
  _all.clear();
  for (auto& t : all) Kill(t);
  _frameWaits.clear();
  _endWaits.clear();
  _physicsWaits.clear();
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& t : _all)
    if (!t->dead && !t->finished) ++n;
  return n;
}

}  // namespace engine
