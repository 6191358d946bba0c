#include "engine/java/JavaVm.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/java/JniRuntime.h"

namespace engine {
namespace {

// The thread that starts the JVM; joined when the process ends.
struct BackgroundStart {
  std::once_flag once;
  std::atomic<bool> running{false};
  std::thread thread;
  ~BackgroundStart() {
    if (thread.joinable()) thread.join();  // normally joined already by the starter's owner
  }
};

BackgroundStart& Starter() {
  static BackgroundStart starter;
  return starter;
}

}  // namespace

void JavaVm::StartInBackground(std::vector<std::string> classes, std::function<void()> then) {
  BackgroundStart& s = Starter();
  std::call_once(s.once, [&s, &classes, &then] {
    s.running = true;
    s.thread = std::thread([&s, classes = std::move(classes), then = std::move(then)] {
      if (JniRuntime* rt = JniRuntime::Get()) {
        if (JNIEnv* env = rt->Env()) {
          for (const std::string& name : classes)
            if (!rt->FindClass(env, name) && env->ExceptionCheck()) env->ExceptionClear();
        }
        if (then) then();
        // The thread that creates the JVM is attached to it; it lets go before it ends.
        rt->DetachCurrentThread();
      }
      s.running = false;
    });
  });
}

void JavaVm::WaitForBackgroundStart() {
  BackgroundStart& s = Starter();
  if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) s.thread.join();
}

bool JavaVm::IsSettled() { return !Starter().running && JniRuntime::IsSettled(); }

void JavaVm::Configure(JavaVmOptions options) { JniRuntime::Configure(std::move(options)); }
bool JavaVm::IsAvailable() { return JniRuntime::Get() != nullptr; }
std::string JavaVm::Error() { return JniRuntime::StartError(); }
void JavaVm::UseExisting(void* javaVm, void* classLoader) {
  JniRuntime::UseExisting(static_cast<JavaVM*>(javaVm), static_cast<jobject>(classLoader));
}

}  // namespace engine
