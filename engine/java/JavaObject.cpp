/*
 * Runs method calls and field access on one Java object. Invoke, GetField and Set let Ready check
 * the reference and fetch the bridge and environment, then hand the object to JniCall as a
 * non-null target, which selects instance members. ClassName and SameAs do their own checks and
 * log nothing themselves when those fail.
 */
#include "engine/java/JavaObject.h"

#include "engine/core/Log.h"
#include "engine/java/JavaRef.h"
#include "engine/java/JniCall.h"
#include "engine/java/JniClassInfo.h"
#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

// The bridge and this thread's environment, for an object that is not null.
bool Ready(const std::shared_ptr<JavaRef>& ref, const std::string& what, JniRuntime*& rt, JNIEnv*& env) {
  if (!ref) {
    Log::Write("Java: ", what, " on a null object");
    return false;
  }
  rt = JniRuntime::Current();
  env = rt ? rt->Env() : nullptr;
  if (!env) Log::Write("Java: ", what, ": this thread cannot use the JVM");
  return env != nullptr;
}

}  // namespace

JavaValue JavaObject::Invoke(const std::string& method, const std::vector<JavaValue>& args,
                             JavaValue::Kind want) const {
  JniRuntime* rt;
  JNIEnv* env;
  // The two pointers are unset until Ready succeeds, so nothing may read them before this check.
  if (!Ready(_ref, method, rt, env)) return {};
  return JniCall::Invoke(*rt, env, *_ref->ClassInfo(env), _ref->Get(), method, args, want);
}

JavaValue JavaObject::GetField(const std::string& field, JavaValue::Kind want) const {
  JniRuntime* rt;
  JNIEnv* env;
  if (!Ready(_ref, field, rt, env)) return {};
  return JniCall::Get(*rt, env, *_ref->ClassInfo(env), _ref->Get(), field, want);
}

bool JavaObject::Set(const std::string& field, const JavaValue& value) const {
  JniRuntime* rt;
  JNIEnv* env;
  if (!Ready(_ref, field, rt, env)) return false;
  return JniCall::Set(*rt, env, *_ref->ClassInfo(env), _ref->Get(), field, value);
}

std::string JavaObject::ClassName() const {
  JniRuntime* rt = JniRuntime::Current();
  JNIEnv* env = rt && _ref ? rt->Env() : nullptr;
  return env ? _ref->ClassInfo(env)->Name() : std::string();
}

std::string JavaObject::ToString() const {
  if (!_ref) return "null";
  return Call<std::string>("toString");
}

bool JavaObject::SameAs(const JavaObject& other) const {
  // Two nulls count as the same object, a null and an object do not; neither case needs the JVM.
  if (!_ref || !other._ref) return !_ref && !other._ref;
  JniRuntime* rt = JniRuntime::Current();
  JNIEnv* env = rt ? rt->Env() : nullptr;
  // Two global references to one object may differ as pointers, so the JVM has to compare them.
  return env && env->IsSameObject(_ref->Get(), other._ref->Get());
}

}  // namespace engine
