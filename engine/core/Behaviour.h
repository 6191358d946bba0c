// Base of the game's components: per-frame hooks, contact and hover hooks, routines and timed calls.
// Per-frame hooks are called only for classes that override them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;
struct RoutineTask;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() { _hooks &= ~HOOK_PHYSICS; }
  virtual void OnFrame() { _hooks &= ~HOOK_FRAME; }
  virtual void OnAfterFrame() { _hooks &= ~HOOK_AFTER; }

  virtual void OnTriggerBegin(Collider2D&) {}
  virtual void OnTriggerStay(Collider2D&) {}
  virtual void OnTriggerEnd(Collider2D&) {}
  virtual void OnCollisionBegin(const Collision2D&) {}
  virtual void OnCollisionEnd(const Collision2D&) {}
  virtual void OnPointerHoverEnter() {}
  virtual void OnPointerHoverOver() {}
  virtual void OnPointerHoverExit() {}

  // Runs the routine at once up to its first wait; it then lives as long as this object is active.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Schedules method to run after the given scaled seconds.
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(MethodId(method), [self, method] { (self->*method)(); }, seconds);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokes(MethodId(method));
  }
  void CancelInvoke() { CancelInvokes(0); }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return HasInvoke(MethodId(method));
  }

  static constexpr unsigned HOOK_PHYSICS = 1, HOOK_FRAME = 2, HOOK_AFTER = 4;

 private:
  friend class Runtime;
  void RuntimeLive(bool live) override;
  template <class M>
  static size_t MethodId(M m) {
    size_t h = typeid(M).hash_code();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&m);
    for (size_t i = 0; i < sizeof(M); ++i) h = h * 131 + p[i];
    return h | 1;
  }
  void ScheduleInvoke(size_t id, std::function<void()> fn, float seconds);
  void CancelInvokes(size_t id);
  bool HasInvoke(size_t id) const;

  unsigned _hooks = HOOK_PHYSICS | HOOK_FRAME | HOOK_AFTER;
  bool _startedFirstFrame = false;
  bool _inLists = false;
  int _slot[3] = {-1, -1, -1};
  int _pendingIndex = -1;
  std::vector<std::shared_ptr<RoutineTask>> _routines;
};

}  // namespace engine
