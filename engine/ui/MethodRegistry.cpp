/*
 * Keeps a table from a type name and a method name to a function that makes the call on a scene
 * object. Registration fills it through AddInvoker; Call looks an entry up and passes on its
 * result, with the reason in error.
 */
#include "engine/ui/MethodRegistry.h"

namespace engine {

MethodRegistry& MethodRegistry::Instance() {
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static MethodRegistry registry;
  return registry;
}

MethodRegistry::MethodRegistry() {
  AddInvoker("SceneObject", "SetActive", [](SceneObject& target, const MethodArgument& arg, std::string& error) {
    bool active = false;
    if (!Convert(arg, active, error)) return false;
    target.SetActive(active);
    return true;
  });
}

bool MethodRegistry::AddInvoker(const std::string& type, const std::string& method, Invoker invoker) {
  // A second registration under the same pair replaces the first.
  _methods[{type, method}] = std::move(invoker);
  return true;
}

bool MethodRegistry::Has(const std::string& type, const std::string& method) const {
  return _methods.count({type, method}) > 0;
}

bool MethodRegistry::Call(SceneObject& target, const std::string& type, const std::string& method,
                          const MethodArgument& argument, std::string& error) const {
  auto it = _methods.find({type, method});
  if (it == _methods.end()) {
    error = "no method " + type + "." + method + " is registered";
    return false;
  }
  return it->second(target, argument, error);
}

}  // namespace engine
