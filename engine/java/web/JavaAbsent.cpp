// The Java bridge of the browser build: there is no JVM, so the bridge is never available. Classes are
// not found, objects stay Java null and every call answers an empty value, as on a desktop without a
// JDK; the first use logs why once.
#include <map>

#include "engine/core/Log.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaVm.h"

namespace engine {
namespace {

constexpr const char* NOT_AVAILABLE = "there is no Java in the browser build";

void LogOnce() {
  static bool logged = false;
  if (!logged) Log::Write("Java bridge not available: ", NOT_AVAILABLE);
  logged = true;
}

}  // namespace

void JavaVm::Configure(JavaVmOptions /*options*/) {}
bool JavaVm::IsAvailable() {
  LogOnce();
  return false;
}
std::string JavaVm::Error() { return NOT_AVAILABLE; }
void JavaVm::UseExisting(void* /*javaVm*/, void* /*classLoader*/) {}
// Nothing to start: the start is over at once, failed, and what would have followed it is not run.
void JavaVm::StartInBackground(std::vector<std::string> /*classes*/, std::function<void()> /*then*/) { LogOnce(); }
void JavaVm::WaitForBackgroundStart() {}
bool JavaVm::IsSettled() { return true; }

JavaClass JavaClass::Find(const std::string& name) {
  LogOnce();
  Log::Write("Java: cannot open class ", name, ": the Java bridge is not available");
  JavaClass c;
  c._name = name;
  return c;
}
JavaValue JavaClass::InvokeStatic(const std::string&, const std::vector<JavaValue>&, JavaValue::Kind) const {
  return {};
}
JavaValue JavaClass::GetStaticField(const std::string&, JavaValue::Kind) const { return {}; }
bool JavaClass::SetStatic(const std::string&, const JavaValue&) const { return false; }
JavaObject JavaClass::Construct(const std::vector<JavaValue>&) const { return {}; }
JavaObject JavaClass::AsObject() const { return {}; }

JavaValue JavaObject::Invoke(const std::string&, const std::vector<JavaValue>&, JavaValue::Kind) const { return {}; }
JavaValue JavaObject::GetField(const std::string&, JavaValue::Kind) const { return {}; }
bool JavaObject::Set(const std::string&, const JavaValue&) const { return false; }
std::string JavaObject::ClassName() const { return {}; }
std::string JavaObject::ToString() const { return "null"; }
bool JavaObject::SameAs(const JavaObject& other) const { return _ref == other._ref; }

struct JavaProxy::State {
  std::string interfaceName;
  std::map<std::string, Handler> handlers;
};
struct JavaProxy::ObjectCache {};

JavaProxy::JavaProxy(std::string interfaceName)
    : _state(std::make_shared<State>()), _cache(std::make_shared<ObjectCache>()) {
  _state->interfaceName = std::move(interfaceName);
}
const std::string& JavaProxy::InterfaceName() const { return _state->interfaceName; }
JavaProxy& JavaProxy::OnValues(const std::string& method, Handler handler) {
  _state->handlers[method] = std::move(handler);
  return *this;
}
JavaObject JavaProxy::Object() const { return {}; }

}  // namespace engine
