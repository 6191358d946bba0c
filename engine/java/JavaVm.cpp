/*
 * Forwards to JniRuntime, casting the untyped pointers back to JNI types; IsAvailable asks for the
 * runtime and so may start the JVM.
 */
#include "engine/java/JavaVm.h"

#include "engine/java/JniRuntime.h"

namespace engine {

void JavaVm::Configure(JavaVmOptions options) { JniRuntime::Configure(std::move(options)); }
bool JavaVm::IsAvailable() { return JniRuntime::Get() != nullptr; }
std::string JavaVm::Error() { return JniRuntime::StartError(); }
void JavaVm::UseExisting(void* javaVm, void* classLoader) {
  JniRuntime::UseExisting(static_cast<JavaVM*>(javaVm), static_cast<jobject>(classLoader));
}

}  // namespace engine
