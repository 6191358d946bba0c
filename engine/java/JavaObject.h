// A Java object seen from C++: call its methods and read or write its fields by name. Methods are
// matched by name and by the arguments given (text, numbers, truth values, objects, null), so no
// JNI signatures are needed. A null object, a missing method or a Java exception gives an empty result
// and a log line, never a crash.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

class JavaObject {
 public:
  JavaObject() = default;  // Java null
  explicit JavaObject(std::shared_ptr<JavaRef> ref) : _ref(std::move(ref)) {}
  // The object held by value; null when value holds no object.
  explicit JavaObject(const JavaValue& value)
      : _ref(value.GetKind() == JavaValue::Kind::Object ? value.AsRef() : nullptr) {}

  bool IsNull() const { return !_ref; }
  explicit operator bool() const { return _ref != nullptr; }
  operator JavaValue() const { return JavaValue(_ref); }  // NOLINT: objects pass as arguments

  // Calls an instance method: obj.Call<std::string>("describe", "text", 3).
  template <class R = void, class... A>
  R Call(const std::string& method, const A&... args) const {
    return JavaValueAs<R>(Invoke(method, {JavaValue(args)...}, JavaKindOf<R>()));
  }
  template <class T>
  T Get(const std::string& field) const {
    return JavaValueAs<T>(GetField(field, JavaKindOf<T>()));
  }
  // False (with a log line) when there is no such field or the value does not fit it.
  bool Set(const std::string& field, const JavaValue& value) const;

  // The class name ("java.lang.String"), empty for null.
  std::string ClassName() const;
  // Java's toString(), "null" for null.
  std::string ToString() const;
  // Whether both refer to the same Java object.
  bool SameAs(const JavaObject& other) const;

  JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args, JavaValue::Kind want) const;
  JavaValue GetField(const std::string& field, JavaValue::Kind want) const;
  const std::shared_ptr<JavaRef>& Handle() const { return _ref; }

 private:
  std::shared_ptr<JavaRef> _ref;
};

}  // namespace engine
