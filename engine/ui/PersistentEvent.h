// A button's click, a slider's change: calls wired in content (in order, first) and listeners added by
// code (after them, in the order they were added). Removing all listeners leaves the content's calls.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

template <class... Args>
class PersistentEvent {
 public:
  std::vector<PersistentCall> persistentCalls;

  int AddListener(std::function<void(Args...)> fn) { return _listeners.Add(std::move(fn)); }
  template <class T>
  void AddListener(T* owner, void (T::*method)(Args...)) {
    _listeners.Add(owner, method);
  }
  void RemoveListener(int token) { _listeners.Remove(token); }
  template <class T>
  void RemoveListener(T* owner, void (T::*method)(Args...)) {
    _listeners.Remove(owner, method);
  }
  void RemoveAllListeners() { _listeners.Clear(); }
  size_t ListenerCount() const { return _listeners.ListenerCount(); }

  // caller names the object in log lines about calls that fail.
  void Invoke(const std::string& caller, Args... args) {
    MethodArgument value;
    if constexpr (sizeof...(Args) == 1) value = MethodArgument::From(args...);
    auto calls = persistentCalls;  // a call may change the list
    for (const PersistentCall& c : calls) c.Invoke(value, caller);
    _listeners.Invoke(args...);
  }

 private:
  Event<Args...> _listeners;
};

// Content gives the wired calls as a list; copies of an object keep them (with references remapped)
// but not the listeners code added.
template <class... Args>
struct FieldTraits<PersistentEvent<Args...>> {
  static bool Read(PersistentEvent<Args...>& out, const nlohmann::json& value, LoadContext& ctx) {
    return FieldTraits<std::vector<PersistentCall>>::Read(out.persistentCalls, value, ctx);
  }
  static void Copy(const PersistentEvent<Args...>& from, PersistentEvent<Args...>& to, const CopyContext& ctx) {
    FieldTraits<std::vector<PersistentCall>>::Copy(from.persistentCalls, to.persistentCalls, ctx);
  }
};

}  // namespace engine
