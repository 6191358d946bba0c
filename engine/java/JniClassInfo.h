// What the Java bridge knows of one Java class (private): its methods, constructors and fields,
// found by reflection once and matched against the C++ arguments of each call.
#pragma once

#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/JavaValue.h"

namespace engine {

class JniRuntime;

// A method, constructor or field. Types are coded as in JNI signatures, with T for java.lang.String.
struct JniMember {
  jmethodID method = nullptr;
  jfieldID field = nullptr;
  std::string params;                // one code per parameter
  std::vector<jclass> paramClasses;  // global references to the parameter types
  char result = 'V';                 // result or field type
  jclass resultClass = nullptr;      // for fields
};

class JniClassInfo {
 public:
  // The entry of a class (a global or local reference), made at first use and kept for the run.
  static JniClassInfo* For(JniRuntime& rt, JNIEnv* env, jclass cls);

  jclass Class() const { return _class; }
  const std::string& Name() const { return _name; }

  // The best match for the arguments; null when none fits.
  const JniMember* Method(JNIEnv* env, const std::string& name, bool isStatic, const std::vector<JavaValue>& args);
  const JniMember* Constructor(JNIEnv* env, const std::vector<JavaValue>& args);
  const JniMember* Field(JNIEnv* env, const std::string& name, bool isStatic);

  // How well a value fits a type: 0 not at all, higher is closer.
  int Fit(JNIEnv* env, char code, jclass type, const JavaValue& value) const;
  static char TypeCode(const std::string& javaName);

 private:
  JniClassInfo(JniRuntime& rt, jclass global, std::string name) : _rt(rt), _class(global), _name(std::move(name)) {}
  using Candidates = std::vector<JniMember>;
  const Candidates& MethodsNamed(JNIEnv* env, const std::string& name, bool isStatic, size_t arity);
  const JniMember* Best(JNIEnv* env, const Candidates& candidates, const std::vector<JavaValue>& args) const;
  bool Describe(JNIEnv* env, jobject reflected, jmethodID parameters, JniMember& out);

  JniRuntime& _rt;
  jclass _class;
  std::string _name;
  std::mutex _mutex;
  std::map<std::string, Candidates> _methods;  // by static flag, name and arity
  std::map<std::string, JniMember> _fields;    // by static flag and name
};

}  // namespace engine
