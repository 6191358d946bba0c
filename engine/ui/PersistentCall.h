// One call wired in content: a method of a component type on a target object, with a fixed argument
// or (when the argument is null) the value the event carries.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/MethodArgument.h"

namespace engine {

class SceneObject;

struct PersistentCall {
  Ref<SceneObject> target;
  std::string component;  // registered type name, or "SceneObject"
  std::string method;
  MethodArgument argument;

  // Makes the call; a missing target or method writes a log line naming the caller.
  void Invoke(const MethodArgument& eventArgument, const std::string& caller) const;

  DD_TYPE(PersistentCall)
};

}  // namespace engine
