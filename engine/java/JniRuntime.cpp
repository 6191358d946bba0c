/*
 * Finds or creates the process's one JVM, attaches threads to it, and gives the rest of the Java
 * bridge its class lookup, string conversion and exception handling. Get drives the start: it
 * takes the handed-over JVM or creates one, attaches the calling thread through Env, lets Init
 * collect class references, method IDs and the class loader, and publishes the runtime last. Later
 * calls read that pointer without locking, while a failed start is remembered and not tried again.
 * Options and a handed-over JVM must therefore arrive before the first Get. FindClass keeps a
 * shared cache of loaded classes, and text crosses the border as UTF-16 so that it survives
 * unchanged when well formed.
 */
#include "engine/java/JniRuntime.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/NativeProxyHandlerClass.h"

namespace engine {
namespace {

// Written with dots because FindClass passes it to ClassLoader.loadClass; DefineClass below needs
// the same name with slashes.
constexpr const char* PROXY_HANDLER = "engine.bridge.NativeProxyHandler";

// The state leaves NotTried once, for Running or Failed, and does not change after that.
enum class StartState { NotTried, Running, Failed };

// The JVM exists once per process and outlives every runtime, so the bridge's state is process-wide
// and never torn down.
struct Process {
  // Guards the other fields; runtime alone may be read without it. Get holds it for the whole
  // start, so a second thread that needs the bridge waits for the result.
  std::mutex mutex;
  StartState state = StartState::NotTried;
  // Set once, after Init has succeeded, so a non-null pointer means a runtime that is ready for
  // use.
  std::atomic<JniRuntime*> runtime{nullptr};
  JavaVmOptions options;
  JavaVM* handedVm = nullptr;
  jobject handedLoader = nullptr;
  // Empty unless the start failed.
  std::string error;
};

Process& TheProcess() {
  // Held by pointer so that no destructor runs at process exit, when other threads may still call
  // into the bridge.
  static Process* p = new Process();
  return *p;
}

// Detaches a thread the bridge attached, when that thread ends.
struct Detacher {
  // Keeps the JavaVM rather than the JniRuntime, because Get deletes a runtime whose start failed
  // while the attached thread lives on.
  JavaVM* vm = nullptr;
  ~Detacher() {
    if (vm) vm->DetachCurrentThread();
  }
};

#if !defined(__ANDROID__)
JavaVM* CreateVm(const JavaVmOptions& o, std::string* error) {
  std::vector<std::string> candidates;
  // A library named in the options is the sole candidate: if it does not load, there is no
  // fallback to JAVA_HOME or the loader's search.
  if (!o.jvmLibrary.empty()) {
    candidates.push_back(o.jvmLibrary);
  } else {
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
      candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef DD_DEFAULT_JVM_LIBRARY
    candidates.push_back(DD_DEFAULT_JVM_LIBRARY);
#endif
    candidates.push_back("libjvm.so");
  }
  void* lib = nullptr;
  std::string tried;
  for (auto& c : candidates) {
    lib = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib) break;
    // dlerror clears its message when read, so it is fetched once for each failed candidate and
    // kept for the combined error text.
    const char* why = dlerror();
    tried += (tried.empty() ? "" : "; ") + std::string(why ? why : c);
  }
  if (!lib) {
    *error = "no JVM library could be loaded (" + tried + ")";
    return nullptr;
  }
  using GetCreated = jint (*)(JavaVM**, jsize, jsize*);
  using Create = jint (*)(JavaVM**, void**, void*);
  auto getCreated = reinterpret_cast<GetCreated>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
  auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
  if (!getCreated || !create) {
    *error = "the JVM library lacks the invocation interface";
    return nullptr;
  }
  JavaVM* vm = nullptr;
  jsize count = 0;
  // JNI allows one JVM per process, so an existing one is used as it is, and the class path and
  // options given here have no effect on it.
  if (getCreated(&vm, 1, &count) == JNI_OK && count > 0) return vm;  // someone in this process made one

  std::string classPath = "-Djava.class.path=";
  // Entries are joined with colons: "a.jar" and "b.jar" give "-Djava.class.path=a.jar:b.jar".
  for (size_t i = 0; i < o.classPath.size(); ++i) classPath += (i ? ":" : "") + o.classPath[i];
  // -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the app; a serial collector keeps the thread count low.
  std::vector<std::string> texts = {classPath, "-Xrs", "-XX:+UseSerialGC"};
  texts.insert(texts.end(), o.jvmOptions.begin(), o.jvmOptions.end());
  std::vector<JavaVMOption> options(texts.size());
  // The options point into the strings of texts, so texts must not grow or change between here and
  // the create call.
  for (size_t i = 0; i < texts.size(); ++i) options[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // An option the JVM does not know makes creation fail instead of being skipped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    *error = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
    return nullptr;
  }
  return vm;
}
#endif

// Appends one code point as one to four bytes, six payload bits in each byte after the first.
// U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29. Callers replace surrogates
// beforehand, as they are not valid here.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 to UTF-16; malformed sequences become U+FFFD. (JNI's own "UTF" functions use modified UTF-8,
// which differs for NUL and for characters outside the basic plane.)
std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      auto n = static_cast<unsigned char>(s[i + k]);
      ok = (n & 0xC0) == 0x80;
      c = (c << 6) | (n & 0x3F);
    }
    // The smallest code point for each length. It rejects overlong forms: C0 80 decodes to 0,
    // which is below the 0x80 a two-byte sequence must reach.
    static constexpr uint32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && c >= MIN[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!ok) {
      out += u'\uFFFD';
      // Moves on by one byte only, so a valid character after a broken sequence is kept: E2 82 41
      // gives two U+FFFD and then "A".
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // Splits a code point outside the basic plane into a surrogate pair: U+1F600 less 0x10000 is
      // 0xF600, whose upper and lower ten bits are 0x3D and 0x200, giving D83D DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += len;
  }
  return out;
}

std::string ToUtf8(const jchar* p, jsize n) {
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    uint32_t c = p[i];
    // The reverse of the split in ToUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. The bound on i + 1 keeps a high surrogate at the end of the text from reading past
    // it.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

void JniRuntime::Configure(JavaVmOptions options) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  // A failed start counts too: since it is not repeated, new options could not change anything.
  if (p.state != StartState::NotTried) {
    Log::Write("Java bridge: options given after the JVM started are ignored");
    return;
  }
  p.options = std::move(options);
}

void JniRuntime::UseExisting(JavaVM* vm, jobject classLoader) {
  Process& p = TheProcess();
  std::lock_guard lock(p.mutex);
  // Only stored here; Get reads both values when it starts the bridge, so a call after that has no
  // effect.
  p.handedVm = vm;
  p.handedLoader = classLoader;
}

std::string JniRuntime::StartError() {
  Process& p = TheProcess();
  // Waits while a start is under way, since Get holds the mutex throughout.
  std::lock_guard lock(p.mutex);
  return p.error;
}

// Never starts the JVM and never blocks, unlike Get. ProxyCall uses it because it already runs
// inside a Java call. The acquire load pairs with the release store in Get, so the fields filled
// by Init are visible.
JniRuntime* JniRuntime::Current() { return TheProcess().runtime.load(std::memory_order_acquire); }

bool JniRuntime::IsSettled() {
  Process& p = TheProcess();
  if (p.runtime.load(std::memory_order_acquire)) return true;
  // Trying the lock instead of waiting keeps this usable from a frame loop while another thread is
  // busy starting the JVM.
  std::unique_lock lock(p.mutex, std::try_to_lock);
  return lock.owns_lock() && p.state != StartState::NotTried;  // held: a start is under way
}

// The thread's JNIEnv and local references are invalid afterwards. Needed for the thread that
// created the JVM: Env finds it already attached and so sets up no Detacher for it.
void JniRuntime::DetachCurrentThread() { _vm->DetachCurrentThread(); }

JniRuntime* JniRuntime::Get() {
  Process& p = TheProcess();
  if (JniRuntime* rt = p.runtime.load(std::memory_order_acquire)) return rt;
  std::lock_guard lock(p.mutex);
  // Checked again under the lock, because another thread may have finished the start while this
  // one waited.
  if (p.state == StartState::Running) return p.runtime.load();
  if (p.state == StartState::Failed) return nullptr;

  std::string error;
  JavaVM* vm = p.handedVm;
#if defined(__ANDROID__)
  if (!vm) error = "no JVM was handed over";
#else
  if (!vm) vm = CreateVm(p.options, &error);
#endif
  JniRuntime* rt = nullptr;
  if (vm) {
    rt = new JniRuntime(vm);
    JNIEnv* env = rt->Env();
    if (!env) {
      error = "cannot attach to the JVM";
    } else if (!rt->Init(env, p.handedLoader, &error)) {
      // Init can return with a Java exception still pending, which would disturb the thread's next
      // JNI call.
      if (env->ExceptionCheck()) env->ExceptionClear();
    } else {
      p.state = StartState::Running;
      // Published only after Init, so lock-free readers cannot see a half-filled runtime.
      p.runtime.store(rt, std::memory_order_release);
      return rt;
    }
    // The pointer was never published, so no other thread can be using it.
    delete rt;
  }
  p.state = StartState::Failed;
  p.error = error;
  Log::Write("Java bridge not available: ", error);
  return nullptr;
}

JNIEnv* JniRuntime::Env() {
  JNIEnv* env = nullptr;
  // Succeeds for threads that Java made or that are already attached; those are left without a
  // Detacher, since detaching them is not the bridge's job.
  if (_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("engine-native"), nullptr};
#if defined(__ANDROID__)
  // Android's jni.h declares this parameter as JNIEnv**, the desktop's as void**. A daemon thread
  // does not hold up the JVM's shutdown.
  jint rc = _vm->AttachCurrentThreadAsDaemon(&env, &args);
#else
  jint rc = _vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
#endif
  if (rc != JNI_OK) return nullptr;
  // Constructed only in threads that get this far, so just the threads attached here are detached
  // when they end.
  thread_local Detacher detacher;
  detacher.vm = _vm;
  return env;
}

bool JniRuntime::Init(JNIEnv* env, jobject loader, std::string* error) {
  bool ok = true;
  auto global = [&](const char* name) -> jclass {
    jclass local = env->FindClass(name);
    if (!local) {
      // A failed lookup leaves an exception pending, and it must be cleared before the next
      // lookup. The lookups go on after a failure, so error ends up naming the last missing item.
      env->ExceptionClear();
      ok = false;
      *error = std::string("missing class ") + name;
      return nullptr;
    }
    // The global reference outlives this native call and keeps the class loaded, which the method
    // IDs taken from it depend on.
    auto g = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return g;
  };
  auto method = [&](jclass c, const char* name, const char* sig, bool isStatic = false) -> jmethodID {
    if (!c) return nullptr;
    jmethodID m = isStatic ? env->GetStaticMethodID(c, name, sig) : env->GetMethodID(c, name, sig);
    if (!m) {
      env->ExceptionClear();
      ok = false;
      *error = std::string("missing method ") + name;
    }
    return m;
  };
  Known& k = _k;
  k.object = global("java/lang/Object");
  k.string = global("java/lang/String");
  k.cls = global("java/lang/Class");
  k.throwable = global("java/lang/Throwable");
  k.runtimeException = global("java/lang/RuntimeException");
  k.illegalState = global("java/lang/IllegalStateException");
  k.boolean = global("java/lang/Boolean");
  k.integer = global("java/lang/Integer");
  k.longClass = global("java/lang/Long");
  k.doubleClass = global("java/lang/Double");
  k.floatClass = global("java/lang/Float");
  k.shortClass = global("java/lang/Short");
  k.byteClass = global("java/lang/Byte");
  k.character = global("java/lang/Character");
  k.number = global("java/lang/Number");
  jclass methodClass = global("java/lang/reflect/Method");
  jclass constructorClass = global("java/lang/reflect/Constructor");
  jclass fieldClass = global("java/lang/reflect/Field");
  jclass loaderClass = global("java/lang/ClassLoader");
  // The method lookups need these classes, so a missing one ends the start here.
  if (!ok) return false;

  k.toString = method(k.object, "toString", "()Ljava/lang/String;");
  k.getClass = method(k.object, "getClass", "()Ljava/lang/Class;");
  k.getName = method(k.cls, "getName", "()Ljava/lang/String;");
  k.getMethods = method(k.cls, "getMethods", "()[Ljava/lang/reflect/Method;");
  k.getDeclaredMethods = method(k.cls, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
  k.getConstructors = method(k.cls, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
  k.getField = method(k.cls, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  k.getDeclaredField = method(k.cls, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  k.getSuperclass = method(k.cls, "getSuperclass", "()Ljava/lang/Class;");
  k.isInterface = method(k.cls, "isInterface", "()Z");
  k.methodName = method(methodClass, "getName", "()Ljava/lang/String;");
  k.methodParameters = method(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  k.methodReturn = method(methodClass, "getReturnType", "()Ljava/lang/Class;");
  k.methodModifiers = method(methodClass, "getModifiers", "()I");
  k.constructorParameters = method(constructorClass, "getParameterTypes", "()[Ljava/lang/Class;");
  k.fieldType = method(fieldClass, "getType", "()Ljava/lang/Class;");
  k.fieldModifiers = method(fieldClass, "getModifiers", "()I");
  k.booleanOf = method(k.boolean, "valueOf", "(Z)Ljava/lang/Boolean;", true);
  k.integerOf = method(k.integer, "valueOf", "(I)Ljava/lang/Integer;", true);
  k.longOf = method(k.longClass, "valueOf", "(J)Ljava/lang/Long;", true);
  k.doubleOf = method(k.doubleClass, "valueOf", "(D)Ljava/lang/Double;", true);
  k.booleanValue = method(k.boolean, "booleanValue", "()Z");
  // Taken from Number, so one ID reads Integer, Long, Double and the other numeric boxes through
  // virtual dispatch.
  k.longValue = method(k.number, "longValue", "()J");
  k.doubleValue = method(k.number, "doubleValue", "()D");
  k.charValue = method(k.character, "charValue", "()C");
  _loadClass = method(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jmethodID systemLoader = method(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;", true);
  if (!ok) return false;

  // Classes are looked up through one loader, kept here: on Android a thread attached from native
  // code only sees the system's classes through FindClass, not the app's.
  if (loader) {
    // Takes a reference of its own, so the bridge does not depend on how long the caller keeps the
    // one it handed over.
    _loader = env->NewGlobalRef(loader);
  } else {
    jobject local = env->CallStaticObjectMethod(loaderClass, systemLoader);
    if (!local || env->ExceptionCheck()) {
      *error = "no system class loader";
      return false;
    }
    _loader = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
  }
  // Must come last: it uses _loader, _loadClass and toString from above.
  return LoadProxyHandler(env, error);
}

bool JniRuntime::LoadProxyHandler(JNIEnv* env, std::string* error) {
  jclass cls = FindClass(env, PROXY_HANDLER);
  if (!cls) {
    // Not packaged with the app (the desktop): define it from the bytes built into the engine.
    jclass local = env->DefineClass("engine/bridge/NativeProxyHandler", _loader,
                                    reinterpret_cast<const jbyte*>(NATIVE_PROXY_HANDLER_CLASS),
                                    static_cast<jsize>(NATIVE_PROXY_HANDLER_CLASS_SIZE));
    if (!local) {
      *error = "cannot define the proxy handler class: " + Describe(env, env->ExceptionOccurred());
      env->ExceptionClear();
      return false;
    }
    cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // Entered by hand because loadClass did not find it; later lookups by name then get this same
    // reference.
    std::lock_guard lock(_classMutex);
    _classes[PROXY_HANDLER] = cls;
  }
  // The signatures must match the C++ functions: J is the jlong id, and the JNIEnv and jclass
  // parameters are implied for static natives. They are bound before any proxy is created, so Java
  // cannot call them unbound.
  JNINativeMethod natives[] = {
      {const_cast<char*>("call"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&ProxyCall)},
      {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&ProxyRelease)},
  };
  if (env->RegisterNatives(cls, natives, 2) != JNI_OK) {
    *error = "cannot register the proxy handler's native methods";
    env->ExceptionClear();
    return false;
  }
  _k.proxyHandler = cls;
  _k.createProxy = env->GetStaticMethodID(cls, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
  if (!_k.createProxy) {
    env->ExceptionClear();
    *error = "the proxy handler class has no create method";
    return false;
  }
  return true;
}

// Returns a global reference owned by the cache, which callers must not delete. The name uses
// dots, as in "com.example.Plugin". An unknown class gives null with the exception cleared, and is
// not remembered, so a later call tries again.
jclass JniRuntime::FindClass(JNIEnv* env, const std::string& name) {
  {
    std::lock_guard lock(_classMutex);
    if (auto it = _classes.find(name); it != _classes.end()) return it->second;
  }
  jstring jname = NewString(env, name);
  // Runs without the lock, since loading executes Java code and may take long; two threads may
  // thus load the same class, which the emplace below settles.
  jobject local = env->CallObjectMethod(_loader, _loadClass, jname);
  env->DeleteLocalRef(jname);
  if (env->ExceptionCheck() || !local) {
    env->ExceptionClear();
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  std::lock_guard lock(_classMutex);
  auto [it, added] = _classes.emplace(name, global);
  if (!added) env->DeleteGlobalRef(global);  // another thread was quicker
  return it->second;
}

// Call after a JNI call that may throw: true means an exception was pending and is now logged and
// cleared.
bool JniRuntime::Failed(JNIEnv* env, std::string_view where) {
  if (!env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  // Cleared before Describe, which calls into Java and cannot do so with an exception pending.
  env->ExceptionClear();
  Log::Write("Java exception in ", where, ": ", Describe(env, error));
  env->DeleteLocalRef(error);
  return true;
}

std::string JniRuntime::Describe(JNIEnv* env, jthrowable error) {
  if (!error) return "unknown error";
  // Callers may pass the result of ExceptionOccurred directly; that reference stays valid after
  // the pending exception is cleared.
  if (env->ExceptionCheck()) env->ExceptionClear();
  auto text = static_cast<jstring>(env->CallObjectMethod(error, _k.toString));
  if (env->ExceptionCheck() || !text) {
    env->ExceptionClear();  // toString itself threw
    return "an exception that cannot be described";
  }
  std::string s = Utf8(env, text);
  env->DeleteLocalRef(text);
  return s;
}

// Returns a local reference that the caller releases. The length is passed explicitly, so embedded
// NUL characters are kept.
jstring JniRuntime::NewString(JNIEnv* env, std::string_view utf8) {
  std::u16string u = ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JniRuntime::Utf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  jsize n = env->GetStringLength(text);
  // The characters are not guaranteed to end in a zero, hence the separate length, and they must
  // be released even if the JVM handed out a copy.
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) return {};
  std::string s = ToUtf8(chars, n);
  env->ReleaseStringChars(text, chars);
  return s;
}

// Gives the dotted Java name, such as "java.lang.String", or empty text for a null class or when
// getName throws.
std::string JniRuntime::ClassName(JNIEnv* env, jclass cls) {
  if (!cls) return {};
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, _k.getName));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  std::string s = Utf8(env, name);
  env->DeleteLocalRef(name);
  return s;
}

}  // namespace engine
