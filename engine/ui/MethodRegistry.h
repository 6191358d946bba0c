// Methods that content files may call by name (button clicks, pointer triggers): a component type's
// registered name and a method name, taking nothing or one number, truth value or text. Component
// classes register theirs in their own source file:
//
//   DD_REGISTER_METHOD(InputController, OnAccelerateButtonDown)   // void OnAccelerateButtonDown(int)
//
// The type name "SceneObject" offers "SetActive" (truth value).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/MethodArgument.h"

namespace engine {

class MethodRegistry {
 public:
  // Calls the method on the target; false with a reason when it cannot.
  using Invoker = std::function<bool(SceneObject& target, const MethodArgument& argument, std::string& error)>;

  static MethodRegistry& Instance();

  template <class T, class C, class... A>
  bool Add(const std::string& type, const std::string& method, void (C::*member)(A...)) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Component, T>);
    static_assert(sizeof...(A) <= 1, "methods called from content take at most one argument");
    return AddInvoker(type, method, [member, type](SceneObject& target, const MethodArgument& arg, std::string& error) {
      T* component = target.GetComponent<T>();
      if (!component) {
        error = "\"" + target.name + "\" has no " + type;
        return false;
      }
      if constexpr (sizeof...(A) == 0) {
        (component->*member)();
        return true;
      } else {
        using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
        Arg value{};
        if (!Convert(arg, value, error)) return false;
        (component->*member)(value);
        return true;
      }
    });
  }
  bool AddInvoker(const std::string& type, const std::string& method, Invoker invoker);

  bool Has(const std::string& type, const std::string& method) const;
  bool Call(SceneObject& target, const std::string& type, const std::string& method, const MethodArgument& argument,
            std::string& error) const;

 private:
  MethodRegistry();
  template <class V>
  static bool Convert(const MethodArgument& arg, V& out, std::string& error) {
    if constexpr (std::is_same_v<V, bool>) {
      if (arg.kind != MethodArgument::Kind::Bool) return Wrong(error, "a truth value");
      out = arg.truth;
    } else if constexpr (std::is_arithmetic_v<V>) {
      if (arg.kind != MethodArgument::Kind::Number) return Wrong(error, "a number");
      out = static_cast<V>(arg.number);
    } else if constexpr (std::is_same_v<V, std::string>) {
      if (arg.kind != MethodArgument::Kind::Text) return Wrong(error, "a text");
      out = arg.text;
    } else {
      static_assert(sizeof(V) == 0, "methods called from content take a number, truth value or text");
    }
    return true;
  }
  static bool Wrong(std::string& error, const char* expected) {
    error = std::string("the argument must be ") + expected;
    return false;
  }
  std::map<std::pair<std::string, std::string>, Invoker> _methods;
};

}  // namespace engine

#define DD_METHOD_CONCAT_INNER_(a, b) a##b
#define DD_METHOD_CONCAT_(a, b) DD_METHOD_CONCAT_INNER_(a, b)
#define DD_REGISTER_METHOD(Class, Method)                                                  \
  [[maybe_unused]] static const bool DD_METHOD_CONCAT_(ddMethodRegistered_, __COUNTER__) = \
      ::engine::MethodRegistry::Instance().Add<Class>(#Class, #Method, &Class::Method);
