// The Java bridge's hold on the JVM (private): creation or hand-over, a JNIEnv for every thread
// (attached at first use, detached when the thread ends), class look-up through one class loader,
// Java exceptions turned into log lines, and UTF-16 strings.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/java/JavaVm.h"

namespace engine {

class JniRuntime {
 public:
  // The bridge, starting the JVM at first use; null when it is not available (logged once).
  static JniRuntime* Get();
  // The bridge if it was started, without starting it.
  static JniRuntime* Current();
  static void Configure(JavaVmOptions options);
  static void UseExisting(JavaVM* vm, jobject classLoader);
  static std::string StartError();
  // Whether the JVM's start has been tried and is over (running or failed); never waits for it.
  static bool IsSettled();
  // Lets the calling thread go from the JVM (a thread that only started it, before it ends).
  void DetachCurrentThread();

  // The calling thread's environment; null if the thread cannot be attached.
  JNIEnv* Env();
  // A class by its Java name ("java.lang.String", "com.example.Plugin$Inner") as a global reference
  // kept for the run; null when unknown (the Java exception is cleared, not logged).
  jclass FindClass(JNIEnv* env, const std::string& name);
  // When a Java exception is pending: clears it, logs "Java exception in <where>: <exception>" and
  // returns true.
  bool Failed(JNIEnv* env, std::string_view where);
  std::string Describe(JNIEnv* env, jthrowable error);

  jstring NewString(JNIEnv* env, std::string_view utf8);
  std::string Utf8(JNIEnv* env, jstring text);
  std::string ClassName(JNIEnv* env, jclass cls);

  // Classes and members the bridge uses itself (global references).
  struct Known {
    jclass object, string, cls, throwable, runtimeException, illegalState;
    jclass boolean, integer, longClass, doubleClass, floatClass, shortClass, byteClass, character, number;
    jclass proxyHandler;
    jmethodID toString, getClass, getName, getMethods, getDeclaredMethods, getConstructors, getField, getDeclaredField,
        getSuperclass, isInterface;
    jmethodID methodName, methodParameters, methodReturn, methodModifiers, constructorParameters, fieldType,
        fieldModifiers;
    jmethodID booleanOf, integerOf, longOf, doubleOf, booleanValue, longValue, doubleValue, charValue;
    jmethodID createProxy;
  };
  const Known& K() const { return _k; }

  // Frees the local references made inside a scope (calls made in loops would run out otherwise).
  class LocalFrame {
   public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16) : _env(env) { _pushed = env->PushLocalFrame(capacity) == 0; }
    ~LocalFrame() {
      if (_pushed) _env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

   private:
    JNIEnv* _env;
    bool _pushed;
  };

 private:
  explicit JniRuntime(JavaVM* vm) : _vm(vm) {}
  bool Init(JNIEnv* env, jobject loader, std::string* error);
  bool LoadProxyHandler(JNIEnv* env, std::string* error);

  JavaVM* _vm;
  jobject _loader = nullptr;
  jmethodID _loadClass = nullptr;
  Known _k{};
  std::mutex _classMutex;
  std::unordered_map<std::string, jclass> _classes;
};

// The native methods of the proxy handler class (defined with JavaProxy).
jobject JNICALL ProxyCall(JNIEnv* env, jclass, jlong id, jstring method, jobjectArray args);
void JNICALL ProxyRelease(JNIEnv* env, jclass, jlong id);

}  // namespace engine
