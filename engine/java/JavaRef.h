// A JNI global reference owned by C++ (private to the Java bridge). The reference is released when
// the last holder lets go, from whichever thread that is.
#pragma once

#include <jni.h>

#include <atomic>
#include <memory>

namespace engine {

class JniClassInfo;

class JavaRef {
 public:
  explicit JavaRef(jobject global) : _object(global) {}
  ~JavaRef();
  JavaRef(const JavaRef&) = delete;
  JavaRef& operator=(const JavaRef&) = delete;

  // A new global reference to the object of a local one (the local one stays the caller's).
  static std::shared_ptr<JavaRef> FromLocal(JNIEnv* env, jobject local);

  jobject Get() const { return _object; }
  // The object's class and its method cache, looked up once per object.
  JniClassInfo* ClassInfo(JNIEnv* env) const;
  void SetClassInfo(JniClassInfo* info) const { _info = info; }

 private:
  jobject _object;
  mutable std::atomic<JniClassInfo*> _info{nullptr};
};

}  // namespace engine
