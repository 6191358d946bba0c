// The bridge without a JVM: it says so once and every call answers empty values.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaVm.h"

using namespace engine;

namespace {

// Runs in a fresh process of its own, as the JVM (or the failure to start one) is once per process.
void CallWithoutAJvm() {
  JavaVm::Configure({.classPath = {}, .jvmOptions = {}, .jvmLibrary = "no/such/libjvm.so"});
  LogCapture log;
  if (JavaVm::IsAvailable()) std::exit(2);
  if (JavaVm::Error().find("no JVM library could be loaded") == std::string::npos) std::exit(3);
  JavaClass cls = JavaClass::Find("java.lang.String");
  if (cls || cls.CallStatic<int>("valueOf", 1) != 0 || cls.New()) std::exit(4);
  if (JavaProxy("java.lang.Runnable").Object()) std::exit(5);
  if (log.Count("Java bridge not available") != 1) std::exit(6);
  if (!log.Contains("cannot open class java.lang.String: the Java bridge is not available")) std::exit(7);
  std::exit(0);
}

TEST(JavaVmTest, WithoutAJvmTheBridgeIsNotAvailable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CallWithoutAJvm(), ::testing::ExitedWithCode(0), "");
}

TEST(JavaVmTest, StartsOnceAndRefusesLaterOptions) {
  ASSERT_TRUE(JavaVm::IsAvailable()) << JavaVm::Error();
  EXPECT_TRUE(JavaVm::Error().empty());
  LogCapture log;
  JavaVm::Configure({.classPath = {"elsewhere"}, .jvmOptions = {}, .jvmLibrary = {}});
  EXPECT_TRUE(log.Contains("options given after the JVM started are ignored"));
  EXPECT_TRUE(JavaVm::IsAvailable());
  EXPECT_TRUE(JavaClass::Find("bridgetest.Plugin"));
}

}  // namespace
