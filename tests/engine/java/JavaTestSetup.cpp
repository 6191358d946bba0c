// Process-wide set-up of the Java tests: the JVM's class path, and how the sanitizers live with the
// JVM, which handles SIGSEGV itself (it uses faults for null checks and safepoints) and allocates
// memory it never frees.
#include "engine/java/JavaVm.h"

namespace {

const bool CONFIGURED = [] {
  engine::JavaVm::Configure({.classPath = {DD_JAVA_TEST_JAR}, .jvmOptions = {}, .jvmLibrary = {}});
  return true;
}();

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" DD_LSAN_SUPPRESSIONS; }
#endif
