// Frame-stepped routines: C++20 coroutines that wait for frames, seconds, physics steps, conditions,
// pending loads or other routines. A routine runs on a host behaviour and dies with the host's scene
// object (deactivated or destroyed); ending it destroys its coroutine frame and with it its locals.
// An exception a child routine (co_await child()) does not catch is thrown on in the routine that
// awaited it, which may catch it; one that reaches the outermost routine ends it and is logged with the
// host's path.
//
// GCC 12 destroys a lambda temporary inside a co_await expression twice when the lambda captures by
// value something with a destructor (a string, a shared_ptr): name the lambda first, then await it.
//   auto arrived = [id] { return Loaded(id); };   // not: co_await Until([id] { ... });
//   co_await Until(arrived);
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/routine/Coroutine.h"
#include "engine/core/Pending.h"

namespace engine {

struct RoutineTask;

// What a routine can wait on.
struct NextFrame {};
struct EndOfFrame {};
struct PhysicsStep {};
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
};
struct SecondsRealtime {
  float seconds;
  explicit SecondsRealtime(float s) : seconds(s) {}
};
struct Until {
  std::function<bool()> condition;
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
};

// A started routine, as seen from outside: test it, wait for it, stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : _task(std::move(t)) {}
  bool IsRunning() const;
  void Stop();

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineTask> _task;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  explicit operator bool() const { return static_cast<bool>(_h); }

  // Hands the coroutine over (the scheduler owns it from then on).
  Handle Release() { return std::exchange(_h, {}); }

  struct WaitAwaiter;
  struct ChildAwaiter;

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr failure;  // a child's uncaught exception, thrown on in its parent

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(PhysicsStep);
    WaitAwaiter await_transform(Seconds);
    WaitAwaiter await_transform(SecondsRealtime);
    WaitAwaiter await_transform(Until);
    WaitAwaiter await_transform(RoutineHandle);
    WaitAwaiter await_transform(std::shared_ptr<Pending> pending);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Pending, T>>>
    WaitAwaiter await_transform(const std::shared_ptr<T>& pending);
    ChildAwaiter await_transform(Routine child);
  };

  enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, Seconds, SecondsRealtime, Until, Pending };

 private:
  explicit Routine(Handle h) : _h(h) {}
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

struct Routine::WaitAwaiter {
  WaitKind kind = WaitKind::None;
  float seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<Pending> pending;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle h);
  void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child; }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const;
};


template <class T, class>
Routine::WaitAwaiter Routine::promise_type::await_transform(const std::shared_ptr<T>& pending) {
  return await_transform(std::static_pointer_cast<Pending>(pending));
}

}  // namespace engine
