/*
 * Carries out a call wired in content: resolves the target, picks the argument and hands both to
 * the method registry. A lost target, a refused call or a standard exception ends in a log line
 * and a normal return, so a caller's later calls still run.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/MethodRegistry.h"

namespace engine {

DD_REGISTER_RECORD(PersistentCall)

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
  t.Field("target", &PersistentCall::target)
      .Field("component", &PersistentCall::component)
      .Field("method", &PersistentCall::method)
      .Field("argument", &PersistentCall::argument);
}

void PersistentCall::Invoke(const MethodArgument& eventArgument, const std::string& caller) const {
  SceneObject* o = target.Get();
  if (!o) {
    Log::Write(caller, ": cannot call ", component, ".", method, ": the target is gone");
    return;
  }
  std::string error;
  try {
    // A fixed argument wins: with 5 wired and 0.3 from the event, 5 is passed.
    if (!MethodRegistry::Instance().Call(*o, component, method, argument.IsNone() ? eventArgument : argument, error))
      Log::Write(caller, ": cannot call ", component, ".", method, ": ", error);
  } catch (const std::exception& e) {
    Log::Write("Exception in ", caller, " calling ", component, ".", method, ": ", e.what());
  }
}

}  // namespace engine
