// The one argument a method called from content takes: nothing, a truth value, a number or a text.
// Content writes it as a plain JSON value (null for nothing).
#pragma once

#include <string>
#include <type_traits>

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct MethodArgument {
  enum class Kind { None, Bool, Number, Text };
  Kind kind = Kind::None;
  bool truth = false;
  double number = 0;
  std::string text;

  bool IsNone() const { return kind == Kind::None; }
  // An event's value as an argument; values of other types give none.
  template <class V>
  static MethodArgument From(const V& v) {
    MethodArgument a;
    if constexpr (std::is_same_v<V, bool>) {
      a.kind = Kind::Bool;
      a.truth = v;
    } else if constexpr (std::is_arithmetic_v<V>) {
      a.kind = Kind::Number;
      a.number = static_cast<double>(v);
    } else if constexpr (std::is_convertible_v<const V&, std::string>) {
      a.kind = Kind::Text;
      a.text = v;
    }
    return a;
  }
};

template <>
struct FieldTraits<MethodArgument> : AssignedField {
  static bool Read(MethodArgument& out, const nlohmann::json& value, LoadContext& ctx);
};

}  // namespace engine
