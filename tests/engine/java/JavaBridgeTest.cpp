// Classes, objects, static fields and calls across the Java bridge, and how its failures are reported.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaVm.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so plugin and log start afresh, but the static
// fields of the Java class live as long as the JVM. A test that writes them has to put the old
// values back.
class JavaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use plugin
    // without checking it.
    ASSERT_TRUE(JavaVm::IsAvailable()) << JavaVm::Error();
    plugin = JavaClass::Find("bridgetest.Plugin");
    ASSERT_TRUE(plugin);
  }
  JavaClass plugin;
  LogCapture log;
};

TEST_F(JavaBridgeTest, StaticFieldsReadAndWrite) {
  EXPECT_EQ(plugin.GetStatic<std::string>("greeting"), "hello");
  EXPECT_EQ(plugin.GetStatic<int>("counter"), 41);
  // This value needs more than 32 bits, so a read that went through a Java int would lose it.
  EXPECT_EQ(plugin.GetStatic<int64_t>("big"), int64_t{1} << 40);
  EXPECT_TRUE(plugin.GetStatic<bool>("enabled"));
  EXPECT_DOUBLE_EQ(plugin.GetStatic<double>("ratio"), 0.5);
  EXPECT_EQ(plugin.GetStatic<int>("hidden"), 7);  // not public

  // The text holds a two-byte and a four-byte UTF-8 character, so the later read shows that both
  // directions convert beyond ASCII.
  EXPECT_TRUE(plugin.SetStatic("greeting", "hé 🚗"));
  EXPECT_TRUE(plugin.SetStatic("counter", 42));
  EXPECT_TRUE(plugin.SetStatic("big", int64_t{-5}));
  EXPECT_TRUE(plugin.SetStatic("enabled", false));
  EXPECT_EQ(plugin.GetStatic<std::string>("greeting"), "hé 🚗");
  EXPECT_EQ(plugin.GetStatic<int>("counter"), 42);
  EXPECT_EQ(plugin.GetStatic<int64_t>("big"), -5);
  EXPECT_FALSE(plugin.GetStatic<bool>("enabled"));

  // An object stored in one class's static field, as an activity handed to a plugin.
  JavaObject activity = plugin.New("activity");
  EXPECT_TRUE(plugin.SetStatic("mainActivity", activity));
  // SameAs asks whether both handles mean one Java object. The C++ handles themselves differ, as
  // the read makes a new one.
  EXPECT_TRUE(plugin.GetStatic<JavaObject>("mainActivity").SameAs(activity));
  EXPECT_EQ(plugin.CallStatic<std::string>("activityName"), "activity");
  // nullptr is a value of its own here: it stores a Java null, which activityName then reports as
  // text.
  EXPECT_TRUE(plugin.SetStatic("mainActivity", nullptr));
  EXPECT_EQ(plugin.CallStatic<std::string>("activityName"), "null");
  EXPECT_TRUE(log.Lines().empty());

  // Restores the values read at the top of this test. Without this a repeated run in the same
  // process would find 42 instead of 41.
  plugin.SetStatic("greeting", "hello");
  plugin.SetStatic("counter", 41);
  plugin.SetStatic("big", int64_t{1} << 40);
  plugin.SetStatic("enabled", true);
}

TEST_F(JavaBridgeTest, StaticCallsConvertArgumentsAndResults) {
  EXPECT_EQ(plugin.CallStatic<int>("add", 2, 3), 5);
  // The C++ argument type picks the overload: two ints gave 5 above, two int64_t values give 1005.
  EXPECT_EQ(plugin.CallStatic<int64_t>("add", int64_t{2}, int64_t{3}), 1005);  // the long overload
  EXPECT_DOUBLE_EQ(plugin.CallStatic<double>("half", 3), 1.5);
  EXPECT_EQ(plugin.CallStatic<int>("boxed", 7), 7);
  // The same call is read twice: with no value to convert, a string read gives empty text and an
  // object read gives an empty handle.
  EXPECT_EQ(plugin.CallStatic<std::string>("nothing"), "");
  EXPECT_FALSE(plugin.CallStatic<JavaObject>("nothing"));
  EXPECT_EQ(plugin.CallStatic<std::string>("secret"), "private");

  struct Case {
    const char* name;
    JavaValue arg;
    const char* javaClass;
  };
  // The argument's C++ type decides the Java class that arrives, even for equal numbers: 5 as an
  // int becomes an Integer, 5 as an int64_t a Long.
  Case cases[] = {
      {"text", "text", "java.lang.String"},          {"int", 5, "java.lang.Integer"},
      {"long", int64_t{5}, "java.lang.Long"},        {"double", 2.5, "java.lang.Double"},
      {"bool", true, "java.lang.Boolean"},           {"null", nullptr, "null"},
      {"object", plugin.New(), "bridgetest.Plugin"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plugin.CallStatic<std::string>("kind", c.arg), c.javaClass);
  }
}

TEST_F(JavaBridgeTest, TextCrossesAsUtf16) {
  struct Case {
    std::string text;
    int utf16Length;
  };
  // Lengths are in UTF-16 units, as Java counts them. The row with the NUL passes its length to
  // std::string, as a plain literal would end at the NUL and leave only "a".
  Case cases[] = {
      {"", 0},
      {"plain", 5},
      {"héllo 🚗", 8},               // é is one unit, the car two (a surrogate pair)
      {std::string("a\0b", 3), 3},  // NUL travels (modified UTF-8 would mangle it)
      {"\xff", 1},                  // a broken byte arrives as U+FFFD
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plugin.CallStatic<int>("length", c.text), c.utf16Length);
    // The broken byte cannot come back as it was sent, so it is left out of the round trip and
    // checked on its own after the loop.
    if (c.text != "\xff") {
      EXPECT_EQ(plugin.CallStatic<std::string>("join", c.text, c.text), c.text + c.text);
    }
  }
  // The three bytes are U+FFFD in UTF-8, so the replacement made on the way in survives the way
  // out.
  EXPECT_EQ(plugin.CallStatic<std::string>("join", "\xff", ""), "\xEF\xBF\xBD");
}

TEST_F(JavaBridgeTest, InstancesCallMethodsAndKeepState) {
  JavaObject first = plugin.CallStatic<JavaObject>("getInstance");
  JavaObject second = plugin.CallStatic<JavaObject>("getInstance");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first.SameAs(second));
  EXPECT_EQ(first.ClassName(), "bridgetest.Plugin");
  EXPECT_EQ(first.Call<std::string>("getName"), "instance");

  JavaObject made = plugin.New("made");
  EXPECT_FALSE(made.SameAs(first));
  EXPECT_EQ(made.Call<std::string>("describe", "car", 3), "made:carx3");
  // With no result type the answer is dropped, but the call still runs in Java: it is the second
  // of the two that calls counts below.
  made.Call("describe", "again", 1);
  EXPECT_EQ(made.Get<int>("calls"), 2);
  // The handle reads and writes the field in the Java object itself, so the count can be set from
  // C++ and read back.
  EXPECT_TRUE(made.Set("calls", 10));
  EXPECT_EQ(made.Get<int>("calls"), 10);
  EXPECT_EQ(plugin.New().Call<std::string>("getName"), "default");
  // The part after the @ varies between runs, so only the text before it is compared.
  EXPECT_NE(made.ToString().find("bridgetest.Plugin@"), std::string::npos);
}

TEST_F(JavaBridgeTest, MistakesAreLoggedAndAnswerEmptyValues) {
  // Each call holds its own check of the returned value, and logged is the part of the message
  // that must appear. The lambdas capture plugin and none by reference, so they may run only
  // inside this test.
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* logged;
  };
  JavaObject none;
  Case cases[] = {
      {"unknown class", [] { EXPECT_FALSE(JavaClass::Find("bridgetest.Missing")); },
       "class bridgetest.Missing not found"},
      {"unknown method", [&] { EXPECT_EQ(plugin.CallStatic<int>("nope", 1), 0); },
       "no static method bridgetest.Plugin.nope(int) fits the arguments"},
      {"arguments that fit no overload", [&] { EXPECT_EQ(plugin.CallStatic<int>("add", "a", "b"), 0); },
       "no static method bridgetest.Plugin.add(String, String)"},
      {"instance method called as static", [&] { plugin.CallStatic<std::string>("getName"); },
       "no static method bridgetest.Plugin.getName()"},
      {"unknown field", [&] { EXPECT_EQ(plugin.GetStatic<int>("nofield"), 0); },
       "no static field bridgetest.Plugin.nofield"},
      {"value that does not fit the field", [&] { EXPECT_FALSE(plugin.SetStatic("counter", "many")); },
       "a String value does not fit field bridgetest.Plugin.counter"},
      {"result read as another kind", [&] { EXPECT_EQ(plugin.CallStatic<int>("join", "a", "b"), 0); },
       "bridgetest.Plugin.join gives String, read as int"},
      {"call on null", [&] { EXPECT_EQ(none.Call<std::string>("getName"), ""); }, "getName on a null object"},
      {"Java exception", [&] { plugin.CallStatic("fail", "plugin failed"); },
       "Java exception in bridgetest.Plugin.fail: java.lang.IllegalStateException: plugin failed"},
      {"exception in a constructor", [&] { EXPECT_FALSE(JavaClass::Find("java.lang.Integer").New("x")); },
       "Java exception in new java.lang.Integer: java.lang.NumberFormatException"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without clearing, a line left by an earlier case could satisfy the check of this one.
    log.Clear();
    c.call();
    // On a mismatch the last logged line is printed. An empty log is tested first, as back() on an
    // empty list is undefined.
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
    // The failure left nothing pending: the next call works.
    EXPECT_EQ(plugin.CallStatic<int>("add", 1, 1), 2);
  }
}

TEST_F(JavaBridgeTest, NativeThreadsAttachAndDetach) {
  std::vector<std::thread> threads;
  // Four threads may count a mismatch at the same moment, so the counter is atomic.
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    // t is captured by value, as the loop changes it while the thread is starting. Everything else
    // is shared by reference and has to outlive the threads.
    threads.emplace_back([&, t] {
      // p is made, used and released on the same native thread, so the release also happens before
      // that thread ends.
      JavaObject p = plugin.New("thread" + std::to_string(t));
      for (int i = 0; i < 2000; ++i) {
        // Each call makes local references; a call that kept them would exhaust the thread's table.
        if (p.Call<std::string>("describe", "x", i) != "thread" + std::to_string(t) + ":xx" + std::to_string(i))
          ++wrong;
      }
    });
  }
  // Joining comes before the checks, so that all 8000 answers are in, and before the captured
  // locals go away. For thread 2 and i = 5 the expected answer is "thread2:xx5".
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
