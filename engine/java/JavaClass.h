// A Java class opened by name ("com.example.Plugin"): its static fields, static methods and
// constructors. Class handles are global references kept for the run, so they can be used from any
// thread (on Android, native threads cannot find the app's classes by name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaObject.h"

namespace engine {

class JavaClass {
 public:
  JavaClass() = default;  // no class
  // Opens the class, starting the JVM at first use; an empty handle (and a log line) when the class
  // is unknown or the bridge is not available.
  static JavaClass Find(const std::string& name);

  explicit operator bool() const { return _ref != nullptr; }
  const std::string& Name() const { return _name; }

  template <class R = void, class... A>
  R CallStatic(const std::string& method, const A&... args) const {
    return JavaValueAs<R>(InvokeStatic(method, {JavaValue(args)...}, JavaKindOf<R>()));
  }
  template <class T>
  T GetStatic(const std::string& field) const {
    return JavaValueAs<T>(GetStaticField(field, JavaKindOf<T>()));
  }
  // False (with a log line) when there is no such field or the value does not fit it.
  bool SetStatic(const std::string& field, const JavaValue& value) const;
  // A new instance through the constructor matching the arguments.
  template <class... A>
  JavaObject New(const A&... args) const {
    return Construct({JavaValue(args)...});
  }

  JavaValue InvokeStatic(const std::string& method, const std::vector<JavaValue>& args, JavaValue::Kind want) const;
  JavaValue GetStaticField(const std::string& field, JavaValue::Kind want) const;
  JavaObject Construct(const std::vector<JavaValue>& args) const;
  // The class as a java.lang.Class object.
  JavaObject AsObject() const;

 private:
  std::string _name;
  std::shared_ptr<JavaRef> _ref;
};

}  // namespace engine
