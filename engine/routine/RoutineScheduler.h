// Owns running routines and resumes them in the frame phase named by what they wait on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/ReusedList.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;

struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  Ref<Behaviour> host;
  std::string hostName;
  Routine::WaitKind wait = Routine::WaitKind::None;
  float until = 0;
  int64_t frame = 0;
  std::function<bool()> condition;
  std::shared_ptr<Pending> pending;
  bool finished = false;
  bool dead = false;
  int resuming = 0;
  ~RoutineTask();
};

class RoutineScheduler {
 public:
  // Runs the routine at once up to its first wait.
  std::shared_ptr<RoutineTask> Start(Behaviour* host, Routine routine);
  void Kill(const std::shared_ptr<RoutineTask>& task);

  void ResumeAfterPhysicsStep();
  void ResumeFramePhase();  // frames, seconds, conditions, pending handles
  void ResumeEndOfFrame();
  void Clear();
  size_t RunningCount() const;

  // Called by awaiters.
  void Register(RoutineTask* task);

 private:
  void Resume(const std::shared_ptr<RoutineTask>& task);
  bool Ready(const RoutineTask& t) const;
  std::vector<std::shared_ptr<RoutineTask>> _all;  // every live task (pruned once a frame)
  std::vector<std::shared_ptr<RoutineTask>> _frameWaits, _endWaits, _physicsWaits;
  // The batch a phase resumes, while routines register their next waits.
  ReusedList<std::shared_ptr<RoutineTask>> _batch;
};

}  // namespace engine
