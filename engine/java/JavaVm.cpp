#include "engine/java/JavaVm.h"

#include <mutex>
#include <thread>

#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

// The thread that starts the JVM; joined when the process ends.
struct BackgroundStart {
  std::once_flag once;
  std::thread thread;
  ~BackgroundStart() {
    if (thread.joinable()) thread.join();
  }
};

BackgroundStart& Starter() {
  static BackgroundStart starter;
  return starter;
}

}  // namespace

void JavaVm::StartInBackground(std::vector<std::string> classes) {
  BackgroundStart& s = Starter();
  std::call_once(s.once, [&s, &classes] {
    s.thread = std::thread([classes = std::move(classes)] {
      JniRuntime* rt = JniRuntime::Get();
      if (!rt) return;
      if (JNIEnv* env = rt->Env()) {
        for (const std::string& name : classes)
          if (!rt->FindClass(env, name) && env->ExceptionCheck()) env->ExceptionClear();
      }
      // The thread that creates the JVM is attached to it; it lets go before it ends.
      rt->DetachCurrentThread();
    });
  });
}

bool JavaVm::IsSettled() { return JniRuntime::IsSettled(); }

void JavaVm::Configure(JavaVmOptions options) { JniRuntime::Configure(std::move(options)); }
bool JavaVm::IsAvailable() { return JniRuntime::Get() != nullptr; }
std::string JavaVm::Error() { return JniRuntime::StartError(); }
void JavaVm::UseExisting(void* javaVm, void* classLoader) {
  JniRuntime::UseExisting(static_cast<JavaVM*>(javaVm), static_cast<jobject>(classLoader));
}

}  // namespace engine
