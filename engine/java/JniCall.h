// Calls across the Java bridge (private): C++ values in and out of JNI, method and field access with
// every Java exception caught and logged.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

class JniClassInfo;
class JniRuntime;

class JniCall {
 public:
  // Calls a method of info's class on target, or a static one when target is null.
  static JavaValue Invoke(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                          const std::vector<JavaValue>& args, JavaValue::Kind want);
  static std::shared_ptr<JavaRef> Construct(JniRuntime& rt, JNIEnv* env, JniClassInfo& info,
                                            const std::vector<JavaValue>& args);
  static JavaValue Get(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                       JavaValue::Kind want);
  static bool Set(JniRuntime& rt, JNIEnv* env, JniClassInfo& info, jobject target, const std::string& name,
                  const JavaValue& value);

  // A Java reference as a C++ value: text for strings, numbers and truth values for their boxes, an
  // object otherwise (want Object keeps even strings and boxes as objects).
  static JavaValue FromObject(JniRuntime& rt, JNIEnv* env, jobject local, JavaValue::Kind want);
  // A C++ value as a Java reference (boxing numbers and truth values); a new local reference.
  static jobject ToObject(JniRuntime& rt, JNIEnv* env, const JavaValue& value);
  // "(String, int)" for messages.
  static std::string ArgumentList(const std::vector<JavaValue>& args);
};

}  // namespace engine
