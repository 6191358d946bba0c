// Callback proxies: a Java interface answered from C++, called by Java on its own threads, kept by
// Java, and exceptions crossing in both directions.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaVm.h"

using namespace engine;

namespace {

constexpr const char* CALLBACK = "bridgetest.Callback";

class JavaProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(JavaVm::IsAvailable()) << JavaVm::Error();
    // Unlike a class handle, this is an instance, so the tests call its methods with Call and not
    // CallStatic.
    plugin = JavaClass::Find("bridgetest.Plugin").New("plugin");
    ASSERT_TRUE(plugin);
  }
  JavaObject plugin;
  LogCapture log;
};

TEST_F(JavaProxyTest, JavaCallsTheCppHandlers) {
  // The handler holds its own share of the counter, as Java may keep the proxy, and the handler
  // with it, after this function has returned. The start value -1 differs from the 3 sent below,
  // so a handler that never ran is noticed.
  auto closed = std::make_shared<std::atomic<int>>(-1);
  JavaProxy callback(CALLBACK);
  // On returns the proxy, so calls can be chained. Each handler takes and returns plain C++ types,
  // and the bridge converts them from and to the Java method's own.
  callback.On("redirectURL", [](std::string url) { return url == "https://a/page" ? url : std::string("blocked"); })
      .On("closeBrowserView", [closed](int32_t result) { closed->store(result); })
      .On("score", [](std::string text) { return static_cast<int32_t>(text.size()); });

  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "https://a/page", callback), "https://a/page");
  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "https://a/back", callback), "blocked");
  // The handler has run by the time Call returns, so the stored result can be read at once.
  plugin.Call("closeWith", 3, callback);
  EXPECT_EQ(closed->load(), 3);
  EXPECT_EQ(plugin.Call<int>("scoreOf", "four", callback), 4);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JavaProxyTest, AHandlerAnsweringNothingGivesNull) {
  JavaProxy callback(CALLBACK);
  // An empty JavaValue reaches Java as null. Java hands it back, and it is read as empty text
  // below and then as an empty object.
  callback.On("redirectURL", [](std::string) { return JavaValue(); });
  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "https://a/page", callback), "");
  EXPECT_FALSE(plugin.Call<JavaObject>("askRedirect", "https://a/page", callback));
}

TEST_F(JavaProxyTest, MethodsWithoutAHandlerAnswerDefaults) {
  JavaProxy callback(CALLBACK);
  EXPECT_EQ(plugin.Call<int>("scoreOf", "x", callback), 0);  // a primitive result, not a NullPointerException
  EXPECT_TRUE(log.Contains("proxy for bridgetest.Callback has no handler for score"));
  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "u", callback), "");
  plugin.Call("closeWith", 1, callback);
  // The log is not empty here, since missing handlers are reported, so the check counts only
  // exceptions.
  EXPECT_EQ(log.Count("Java exception"), 0u);
}

TEST_F(JavaProxyTest, ObjectMethodsAnswerForTheProxyItself) {
  JavaProxy callback(CALLBACK);
  // No handler is registered, yet the calls on the proxy object get answers, and its text form
  // names the interface.
  EXPECT_EQ(plugin.Call<std::string>("identity", callback), "true true NativeProxy[bridgetest.Callback]");
  EXPECT_TRUE(callback.Object().SameAs(callback.Object()));  // one Java object per proxy
}

TEST_F(JavaProxyTest, HandlersRunOnTheCallingJavaThread) {
  // The flag is written on a Java thread and read on this one, so it is atomic, and it is shared
  // so that the handler owns what it writes to.
  auto thread = std::make_shared<std::atomic<bool>>(false);
  JavaProxy callback(CALLBACK);
  // The id is taken here and copied into the handler, because inside the handler get_id() names
  // whichever thread is calling.
  std::thread::id main = std::this_thread::get_id();
  callback.On("redirectURL", [thread, main](std::string url) {
    thread->store(std::this_thread::get_id() != main);
    return url + "!";
  });
  EXPECT_EQ(plugin.Call<std::string>("askFromAnotherThread", "u", callback), "u!");
  EXPECT_TRUE(thread->load());
}

TEST_F(JavaProxyTest, AProxyKeptByJavaOutlivesItsCppValue) {
  {
    JavaProxy callback(CALLBACK);
    callback.On("redirectURL", [](std::string url) { return "kept " + url; });
    // Java stores the reference, and the C++ variable ends with the block. The handler has to stay
    // alive with the Java object for the call below to be answered.
    plugin.Call("keep", callback);
  }
  EXPECT_EQ(plugin.Call<std::string>("callKept", "later"), "kept later");
}

TEST_F(JavaProxyTest, ExceptionsCrossAsErrorsInBothDirections) {
  JavaProxy callback(CALLBACK);
  // The return type is written out because a lambda that only throws would otherwise be deduced to
  // return void.
  callback.On("redirectURL", [](std::string) -> std::string { throw std::runtime_error("no page"); });
  // A C++ exception reaches the Java caller as a RuntimeException...
  EXPECT_EQ(plugin.Call<std::string>("catchFromCallback", callback), "caught C++ handler failed: no page");
  // ...and one Java does not catch comes back to C++ as a logged failure of the outer call.
  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "u", callback), "");
  EXPECT_TRUE(
      log.Contains("Java exception in bridgetest.Plugin.askRedirect: java.lang.RuntimeException: "
                   "C++ handler failed: no page"));
}

TEST_F(JavaProxyTest, HandlersMayCallBackIntoJava) {
  JavaClass cls = JavaClass::Find("bridgetest.Plugin");
  JavaProxy callback(CALLBACK);
  // This nests the crossings: C++ calls askRedirect, Java calls the handler, and the handler calls
  // join in Java before the outer call has returned. cls is captured by value, so the handler
  // keeps its own handle.
  callback.On("redirectURL", [cls](std::string url) { return cls.CallStatic<std::string>("join", url, "+java"); });
  EXPECT_EQ(plugin.Call<std::string>("askRedirect", "u", callback), "u+java");
}

TEST_F(JavaProxyTest, OnlyInterfacesCanBeProxied) {
  struct Case {
    const char* name;
    const char* logged;
  };
  Case cases[] = {
      {"bridgetest.NoSuchInterface", "no proxy for bridgetest.NoSuchInterface: not a Java interface"},
      {"bridgetest.Plugin", "no proxy for bridgetest.Plugin: not a Java interface"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The constructor does not throw for a bad name. The failure shows as an empty Object() and a
    // log line.
    JavaProxy p(c.name);
    EXPECT_FALSE(p.Object());
    // The log is not cleared between the cases, but each message names its own type, so one cannot
    // stand in for the other.
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

}  // namespace
