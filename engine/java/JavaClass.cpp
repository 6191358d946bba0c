/*
 * Opens Java classes by name and reaches their static members and constructors. Find may start the
 * JVM and fills the handle; the other calls first pass through EnvFor, which checks the handle and
 * fetches this thread's environment, and then go to JniCall. Static methods and fields pass a null
 * target, which is how JniCall tells them from instance members. When no environment can be had,
 * the result is empty.
 */
#include "engine/java/JavaClass.h"

#include "engine/core/Log.h"
#include "engine/java/JavaRef.h"
#include "engine/java/JniCall.h"
#include "engine/java/JniClassInfo.h"
#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

JNIEnv* EnvFor(const std::shared_ptr<JavaRef>& ref, const std::string& what, JniRuntime*& rt) {
  if (!ref) {
    Log::Write("Java: ", what, " on a class that was not found");
    return nullptr;
  }
  // The caller's rt is written only from here on, so it may be used only when the returned
  // environment is not null.
  rt = JniRuntime::Current();
  JNIEnv* env = rt ? rt->Env() : nullptr;
  if (!env) Log::Write("Java: ", what, ": this thread cannot use the JVM");
  return env;
}

}  // namespace

JavaClass JavaClass::Find(const std::string& name) {
  JavaClass c;
  c._name = name;
  JniRuntime* rt = JniRuntime::Get();
  JNIEnv* env = rt ? rt->Env() : nullptr;
  if (!env) {
    Log::Write("Java: cannot open class ", name, ": the Java bridge is not available");
    return c;
  }
  jclass cls = rt->FindClass(env, name);
  if (!cls) {
    Log::Write("Java: class ", name, " not found");
    return c;
  }
  c._ref = std::make_shared<JavaRef>(env->NewGlobalRef(cls));
  // Set here on purpose: left unset, ClassInfo would ask for the class of the referenced object,
  // which for a class is java.lang.Class, and static members would be looked up there.
  c._ref->SetClassInfo(JniClassInfo::For(*rt, env, cls));
  return c;
}

JavaValue JavaClass::InvokeStatic(const std::string& method, const std::vector<JavaValue>& args,
                                  JavaValue::Kind want) const {
  JniRuntime* rt;
  JNIEnv* env = EnvFor(_ref, method, rt);
  if (!env) return {};
  return JniCall::Invoke(*rt, env, *_ref->ClassInfo(env), nullptr, method, args, want);
}

JavaValue JavaClass::GetStaticField(const std::string& field, JavaValue::Kind want) const {
  JniRuntime* rt;
  JNIEnv* env = EnvFor(_ref, field, rt);
  if (!env) return {};
  return JniCall::Get(*rt, env, *_ref->ClassInfo(env), nullptr, field, want);
}

bool JavaClass::SetStatic(const std::string& field, const JavaValue& value) const {
  JniRuntime* rt;
  JNIEnv* env = EnvFor(_ref, field, rt);
  if (!env) return false;
  return JniCall::Set(*rt, env, *_ref->ClassInfo(env), nullptr, field, value);
}

JavaObject JavaClass::Construct(const std::vector<JavaValue>& args) const {
  JniRuntime* rt;
  JNIEnv* env = EnvFor(_ref, "new", rt);
  if (!env) return {};
  return JavaObject(JniCall::Construct(*rt, env, *_ref->ClassInfo(env), args));
}

JavaObject JavaClass::AsObject() const {
  JniRuntime* rt;
  JNIEnv* env = EnvFor(_ref, "AsObject", rt);
  // A reference of its own: this one's method cache is the class's, not java.lang.Class's.
  return env ? JavaObject(JavaRef::FromLocal(env, _ref->Get())) : JavaObject();
}

}  // namespace engine
