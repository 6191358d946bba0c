// The process's Java virtual machine, behind the Java bridge. On the desktop the bridge embeds
// OpenJDK's JVM, created once at first use from the options given here; on Android the JVM that
// loaded the app is handed over instead. When no JVM can be had, the bridge reports "not available"
// and every call answers empty values.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct JavaVmOptions {
  std::vector<std::string> classPath;   // folders and jars with the app's Java classes
  std::vector<std::string> jvmOptions;  // extra options ("-Xmx64m")
  // libjvm.so to load; empty: $JAVA_HOME's, then the one found at build time, then the loader's search.
  std::string jvmLibrary;
};

class JavaVm {
 public:
  // Options for the JVM the desktop bridge creates; only the options given before first use count.
  static void Configure(JavaVmOptions options);
  // Starts the JVM if needed; false when the bridge is not available (the reason is logged once).
  static bool IsAvailable();
  // Starts the JVM on a thread of its own, so the frame loop's first Java call finds it running
  // instead of waiting out its start, then loads the given classes (Java names) and runs then (first
  // calls that are slow only the first time) on that thread too; once per process.
  static void StartInBackground(std::vector<std::string> classes = {}, std::function<void()> then = {});
  // Waits for what StartInBackground started to end; its owner calls it before it goes (the work may
  // use what the owner's teardown and the end of the process take away).
  static void WaitForBackgroundStart();
  // Whether the start has been tried and is over (running or failed), with what StartInBackground
  // was given to do; never waits and never starts it.
  static bool IsSettled();
  // Why the bridge is not available; empty while it is (or has not been tried).
  static std::string Error();
  // Android: the JavaVM* from JNI_OnLoad and the app's class loader (a jobject global reference, or
  // null for the system loader), handed over before first use.
  static void UseExisting(void* javaVm, void* classLoader);
};

}  // namespace engine
