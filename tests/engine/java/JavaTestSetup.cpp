// Process-wide set-up of the Java tests: the JVM's class path, and how the sanitizers live with the
// JVM. The JVM handles SIGSEGV itself (it uses faults for null checks and safepoints): the program
// links the JVM's signal-chaining library, and AddressSanitizer lets the JVM install its handler.
// LeakSanitizer ignores what the JVM never frees, and does not scan thread-local storage: the
// dynamic TLS of JVM threads holds ranges it cannot read ("Tracer caught signal 11").
#include "engine/java/JavaVm.h"

namespace {

const bool CONFIGURED = [] {
  engine::JavaVm::Configure({.classPath = {DD_JAVA_TEST_JAR}, .jvmOptions = {}, .jvmLibrary = {}});
  return true;
}();

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_options() { return "use_tls=0:suppressions=" DD_LSAN_SUPPRESSIONS; }
#endif
