#include "engine/java/JavaProxy.h"

#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/java/JavaRef.h"
#include "engine/java/JniCall.h"
#include "engine/java/JniRuntime.h"

namespace engine {

struct JavaProxy::State {
  std::string interfaceName;
  std::mutex mutex;
  std::map<std::string, Handler> handlers;
};

// The Java proxy object, held only by C++ JavaProxy values (not by the state, which Java keeps alive):
// once neither side holds the proxy, Java collects it and its cleaner releases the state.
struct JavaProxy::ObjectCache {
  std::mutex mutex;
  JavaObject object;
};

namespace {

// Proxy states by the id their Java handler carries. A state stays registered for as long as its
// Java handler is alive, which may be longer than any C++ JavaProxy value.
struct Registry {
  std::mutex mutex;
  std::unordered_map<jlong, std::shared_ptr<JavaProxy::State>> states;
  jlong next = 1;
};

Registry& TheRegistry() {
  static Registry* r = new Registry();
  return *r;
}

std::shared_ptr<JavaProxy::State> Lookup(jlong id) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.states.find(id);
  return it == r.states.end() ? nullptr : it->second;
}

}  // namespace

JavaProxy::JavaProxy(std::string interfaceName)
    : _state(std::make_shared<State>()), _cache(std::make_shared<ObjectCache>()) {
  _state->interfaceName = std::move(interfaceName);
}

const std::string& JavaProxy::InterfaceName() const { return _state->interfaceName; }

JavaProxy& JavaProxy::OnValues(const std::string& method, Handler handler) {
  std::lock_guard lock(_state->mutex);
  _state->handlers[method] = std::move(handler);
  return *this;
}

JavaObject JavaProxy::Object() const {
  State& s = *_state;
  std::lock_guard lock(_cache->mutex);
  if (_cache->object) return _cache->object;
  JniRuntime* rt = JniRuntime::Get();
  JNIEnv* env = rt ? rt->Env() : nullptr;
  if (!env) {
    Log::Write("Java: no proxy for ", s.interfaceName, ": the Java bridge is not available");
    return {};
  }
  JniRuntime::LocalFrame frame(env);
  jclass iface = rt->FindClass(env, s.interfaceName);
  if (!iface || !env->CallBooleanMethod(iface, rt->K().isInterface)) {
    env->ExceptionClear();
    Log::Write("Java: no proxy for ", s.interfaceName, ": not a Java interface");
    return {};
  }
  jlong id;
  {
    Registry& r = TheRegistry();
    std::lock_guard rl(r.mutex);
    id = r.next++;
    r.states[id] = _state;
  }
  jvalue args[2];
  args[0].l = iface;
  args[1].j = id;
  jobject proxy = env->CallStaticObjectMethodA(rt->K().proxyHandler, rt->K().createProxy, args);
  if (rt->Failed(env, "proxy for " + s.interfaceName) || !proxy) {
    Registry& r = TheRegistry();
    std::lock_guard rl(r.mutex);
    r.states.erase(id);
    return {};
  }
  _cache->object = JavaObject(JavaRef::FromLocal(env, proxy));
  return _cache->object;
}

jobject JNICALL ProxyCall(JNIEnv* env, jclass, jlong id, jstring method, jobjectArray args) {
  // Nothing may unwind into the JVM: C++ exceptions become Java exceptions here.
  JniRuntime* rt = JniRuntime::Current();
  if (!rt) return nullptr;
  try {
    auto state = Lookup(id);
    if (!state) {
      env->ThrowNew(rt->K().illegalState, "the C++ side of this proxy is gone");
      return nullptr;
    }
    std::string name = rt->Utf8(env, method);
    JavaProxy::Handler handler;
    {
      std::lock_guard lock(state->mutex);
      if (auto it = state->handlers.find(name); it != state->handlers.end()) handler = it->second;
    }
    if (!handler) {
      Log::Write("Java: proxy for ", state->interfaceName, " has no handler for ", name);
      return nullptr;
    }
    std::vector<JavaValue> values;
    jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
      jobject a = env->GetObjectArrayElement(args, i);
      values.push_back(JniCall::FromObject(*rt, env, a, JavaValue::Kind::Null));
      env->DeleteLocalRef(a);
    }
    JavaValue result = handler(values);
    return JniCall::ToObject(*rt, env, result);
  } catch (const std::exception& e) {
    env->ThrowNew(rt->K().runtimeException, (std::string("C++ handler failed: ") + e.what()).c_str());
  } catch (...) {
    env->ThrowNew(rt->K().runtimeException, "C++ handler failed");
  }
  return nullptr;
}

void JNICALL ProxyRelease(JNIEnv*, jclass, jlong id) {
  std::shared_ptr<JavaProxy::State> state;
  {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.states.find(id);
    if (it == r.states.end()) return;
    state = std::move(it->second);
    r.states.erase(it);
  }
  // The handlers are destroyed here, outside the lock, on the JVM's cleaner thread.
}

}  // namespace engine
