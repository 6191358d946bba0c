/*
 * Ties coroutines to the scheduler through the RoutineTask they share. A co_await on a wait
 * records its terms in the task and queues it; the scheduler later resumes the task's leaf, the
 * innermost coroutine. Awaiting a child moves leaf down to it, and the child's end moves leaf back
 * up, both without a trip through the scheduler.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
  auto t = _task.lock();
  return t && !t->finished && !t->dead;
}

// Does nothing once the task is gone, since the handle holds it weakly.
void RoutineHandle::Stop() {
  if (auto t = _task.lock()) Runtime::Get().Routines().Kill(t);
}

// The returned handle runs next: a child's end continues its parent at once. The outermost routine
// returns a no-op handle instead, so control falls back to RoutineScheduler::Resume, which sees
// finished and destroys the frame.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.task) p.task->leaf = p.parent;
    return p.parent;
  }
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  if (parent) {
    failure = std::current_exception();  // the parent rethrows it when it resumes
    return;
  }
  std::string host = task ? task->hostName : std::string("?");
  try {
    // Rethrown just to reach its type and message; swallowing it here lets the coroutine go on to
    // its final suspend and be marked finished.
    throw;
  } catch (const std::exception& e) {
    Log::Write("Routine on ", host, " failed: ", e.what());
  } catch (...) {
    Log::Write("Routine on ", host, " failed: unknown exception");
  }
}

using WA = Routine::WaitAwaiter;
using WK = Routine::WaitKind;

static WA Wait(WK kind, float seconds = 0, std::function<bool()> condition = {}, std::shared_ptr<Pending> pending = {}) {
  WA w;
  w.kind = kind;
  w.seconds = seconds;
  w.condition = std::move(condition);
  w.pending = std::move(pending);
  return w;
}

WA Routine::promise_type::await_transform(NextFrame) { return Wait(WK::NextFrame); }
WA Routine::promise_type::await_transform(EndOfFrame) { return Wait(WK::EndOfFrame); }
WA Routine::promise_type::await_transform(PhysicsStep) { return Wait(WK::PhysicsStep); }
WA Routine::promise_type::await_transform(Seconds s) { return Wait(WK::Seconds, s.seconds); }
WA Routine::promise_type::await_transform(SecondsRealtime s) { return Wait(WK::SecondsRealtime, s.seconds); }
WA Routine::promise_type::await_transform(Until u) { return Wait(WK::Until, 0, std::move(u.condition)); }
WA Routine::promise_type::await_transform(RoutineHandle h) {
  // Polled in the frame phase; an empty handle or a stopped routine counts as ended.
  return Wait(WK::Until, 0, [h] { return !h.IsRunning(); });
}
WA Routine::promise_type::await_transform(std::shared_ptr<Pending> p) { return Wait(WK::Pending, 0, {}, std::move(p)); }
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) { return {std::move(child)}; }

// Fills in the task before Register, which picks the queue by its wait kind.
void Routine::WaitAwaiter::await_suspend(Handle h) {
  RoutineTask* t = h.promise().task;
  if (!t) return;  // not run by the scheduler: stays suspended until destroyed
  t->leaf = h;
  t->wait = kind;
  t->frame = Time::frameCount();
  t->condition = std::move(condition);
  t->pending = std::move(pending);
  // Seconds(2) awaited at time 10 gives until = 12: the routine goes on in the first frame phase
  // at or after 12.
  if (kind == WK::Seconds) t->until = Time::time() + seconds;
  if (kind == WK::SecondsRealtime) t->until = Time::unscaledTime() + seconds;
  // With nothing to wait for, the routine still gives up one frame.
  if (kind == WK::Pending && !t->pending) t->wait = WK::NextFrame;
  Runtime::Get().Routines().Register(t);
}

// Starts the child, which was created suspended. It inherits the task, so its own waits queue the
// same task and resume the child rather than the parent.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
  Handle c = child._h;
  c.promise().parent = parent;
  c.promise().task = parent.promise().task;
  if (c.promise().task) c.promise().task->leaf = c;
  return c;
}

void Routine::ChildAwaiter::await_resume() const {
  // An empty child never suspended the parent, so its handle is null here.
  if (child._h && child._h.promise().failure) std::rethrow_exception(child._h.promise().failure);
}

}  // namespace engine
