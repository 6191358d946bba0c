// An argument to or a result of a call across the Java bridge: nothing (Java null), a truth value, a
// whole number, a decimal number, text, or a Java object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class JavaRef;  // a global reference to a Java object, owned by the bridge

class JavaValue {
 public:
  enum class Kind { Null, Bool, Int, Long, Double, String, Object };

  JavaValue() = default;
  JavaValue(std::nullptr_t) {}                                                           // NOLINT
  JavaValue(bool v) : _kind(Kind::Bool), _integer(v) {}                                  // NOLINT
  JavaValue(int32_t v) : _kind(Kind::Int), _integer(v) {}                                // NOLINT
  JavaValue(int64_t v) : _kind(Kind::Long), _integer(v) {}                               // NOLINT
  JavaValue(float v) : _kind(Kind::Double), _decimal(v) {}                               // NOLINT
  JavaValue(double v) : _kind(Kind::Double), _decimal(v) {}                              // NOLINT
  JavaValue(std::string v) : _kind(Kind::String), _text(std::move(v)) {}                 // NOLINT
  JavaValue(const char* v) : _kind(v ? Kind::String : Kind::Null), _text(v ? v : "") {}  // NOLINT
  // A Java object; a null reference gives Null.
  explicit JavaValue(std::shared_ptr<JavaRef> ref) : _kind(ref ? Kind::Object : Kind::Null), _ref(std::move(ref)) {}

  Kind GetKind() const { return _kind; }
  bool IsNull() const { return _kind == Kind::Null; }
  // Conversions are lenient between numbers and strict otherwise: a value of another kind reads as
  // false, 0, or empty text.
  bool AsBool() const { return _kind == Kind::Bool && _integer != 0; }
  int32_t AsInt() const { return static_cast<int32_t>(AsLong()); }
  int64_t AsLong() const;
  double AsDouble() const;
  const std::string& AsString() const { return _text; }
  const std::shared_ptr<JavaRef>& AsRef() const { return _ref; }

 private:
  Kind _kind = Kind::Null;
  int64_t _integer = 0;
  double _decimal = 0;
  std::string _text;
  std::shared_ptr<JavaRef> _ref;
};

const char* ToString(JavaValue::Kind kind);

// What a C++ result type asks of a Java result: which kind to produce and how to read it back.
template <class R>
constexpr JavaValue::Kind JavaKindOf() {
  if constexpr (std::is_void_v<R>) {
    return JavaValue::Kind::Null;
  } else if constexpr (std::is_same_v<R, bool>) {
    return JavaValue::Kind::Bool;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    return JavaValue::Kind::Long;
  } else if constexpr (std::is_integral_v<R>) {
    return JavaValue::Kind::Int;
  } else if constexpr (std::is_floating_point_v<R>) {
    return JavaValue::Kind::Double;
  } else if constexpr (std::is_same_v<R, std::string>) {
    return JavaValue::Kind::String;
  } else {
    return JavaValue::Kind::Object;
  }
}

template <class R>
R JavaValueAs(const JavaValue& v) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, JavaValue>) {
    return v;
  } else if constexpr (std::is_same_v<R, bool>) {
    return v.AsBool();
  } else if constexpr (std::is_integral_v<R>) {
    return static_cast<R>(v.AsLong());
  } else if constexpr (std::is_floating_point_v<R>) {
    return static_cast<R>(v.AsDouble());
  } else if constexpr (std::is_same_v<R, std::string>) {
    return v.AsString();
  } else {
    return R(v);  // JavaObject
  }
}

}  // namespace engine
