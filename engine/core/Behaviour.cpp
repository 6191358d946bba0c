/*
 * Ties a component to the runtime, which holds the hook lists and timed calls and runs the
 * routines, while the component keeps its own list of unfinished tasks so that it can kill them
 * together.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
  if (Runtime::Exists()) {
    if (_inLists) Runtime::Get().RemoveBehaviour(this);
    for (auto& t : _routines) Runtime::Get().Routines().Kill(t);
    // Id 0 cancels the calls of every method; MethodId sets the lowest bit, so no method's own id
    // is 0.
    Runtime::Get().CancelInvokes(this, 0);
  }
}

void Behaviour::RuntimeLive(bool live) {
  if (live) {
    Runtime::Get().AddBehaviour(this);
  } else {
    Runtime::Get().RemoveBehaviour(this);
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!Owner().ActiveInHierarchy()) {
    Log::Write("Routine not started: ", Owner().Path(), " is inactive");
    return {};
  }
  std::erase_if(_routines, [](const std::shared_ptr<RoutineTask>& t) { return t->finished || t->dead; });
  auto task = Runtime::Get().Routines().Start(this, std::move(routine));
  // Start runs up to the first wait, so a task may already be over here and need not be kept.
  if (!task || task->finished || task->dead) return RoutineHandle(task);
  _routines.push_back(task);
  return RoutineHandle(task);
}

void Behaviour::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Behaviour::StopAllRoutines() {
  // Emptied first, so code that Kill sets off cannot change the list being walked.
  auto routines = std::move(_routines);
  _routines.clear();
  for (auto& t : routines) Runtime::Get().Routines().Kill(t);
}

void Behaviour::ScheduleInvoke(size_t id, std::function<void()> fn, float seconds) {
  Runtime::Get().ScheduleInvoke(this, id, std::move(fn), seconds);
}
void Behaviour::CancelInvokes(size_t id) { Runtime::Get().CancelInvokes(this, id); }
bool Behaviour::HasInvoke(size_t id) const { return Runtime::Get().HasInvoke(this, id); }

}  // namespace engine
