/*
 * Releases a global reference with its owner and caches the class info of the object it refers to.
 */
#include "engine/java/JavaRef.h"

#include "engine/java/JniClassInfo.h"
#include "engine/java/JniRuntime.h"

namespace engine {

JavaRef::~JavaRef() {
  JniRuntime* rt = JniRuntime::Current();
  if (!rt || !_object) return;
  if (JNIEnv* env = rt->Env()) env->DeleteGlobalRef(_object);
}

std::shared_ptr<JavaRef> JavaRef::FromLocal(JNIEnv* env, jobject local) {
  if (!local) return nullptr;
  return std::make_shared<JavaRef>(env->NewGlobalRef(local));
}

JniClassInfo* JavaRef::ClassInfo(JNIEnv* env) const {
  if (JniClassInfo* info = _info.load()) return info;
  JniRuntime* rt = JniRuntime::Current();
  jclass cls = env->GetObjectClass(_object);
  JniClassInfo* info = JniClassInfo::For(*rt, env, cls);
  // Freed at once, since a thread that never returns to Java would otherwise keep it.
  env->DeleteLocalRef(cls);
  _info.store(info);
  return info;
}

}  // namespace engine
