// Frame-stepped routines: every awaitable, nesting, synchronous start, death with the host.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by Host's hooks and the routines under test, so that one list shows their order within a
// frame.
std::vector<std::string> gTrace;

struct Host : Behaviour {
  void OnFrame() override { gTrace.push_back("frame"); }
  void OnAfterFrame() override { gTrace.push_back("after"); }
};

// Counts its own destruction so tests can see that ending a routine destroys its locals.
struct Sentinel {
  // Belongs to the test and must outlive the routine, because the destructor writes through it.
  int* counter;
  explicit Sentinel(int* c) : counter(c) {}
  ~Sentinel() { ++*counter; }
};

// Lets a test choose the moment at which a wait on a Pending ends.
class TestPending : public Pending {
 public:
  void Finish() { Complete(); }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The trace is a global and would otherwise carry entries over from the test before.
    gTrace.clear();
    host = &SceneObject::Create("Host").AddComponent<Host>();
  }
  Host* host = nullptr;
};

// A coroutine copies its parameters into its own frame, but here that copy is only a pointer: the
// vector must live until the routine has ended.
Routine Steps(std::vector<std::string>* out) {
  out->push_back("start");
  co_await NextFrame();
  out->push_back("after next frame");
  co_await EndOfFrame();
  out->push_back("end of frame");
}

}  // namespace

TEST_F(RoutineTest, StartsSynchronouslyAndResumesInItsPhase) {
  std::vector<std::string> out;
  host->StartRoutine(Steps(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"start"}));
  Frames(1);  // registered in frame 0: resumes in frame 1 after every OnFrame
  EXPECT_EQ(out, (std::vector<std::string>{"start", "after next frame", "end of frame"}));
}

TEST_F(RoutineTest, FramePhaseRunsAfterFrameHooksAndEndOfFrameAfterAfterFrame) {
  // The routine lambdas take what they need as parameters rather than captures. Captures live in
  // the lambda object, not in the coroutine's frame, and would dangle if that object went before
  // the routine resumed.
  auto routine = [](std::vector<std::string>* t) -> Routine {
    co_await NextFrame();
    t->push_back("resumed");
    co_await EndOfFrame();
    t->push_back("end");
  };
  host->StartRoutine(routine(&gTrace));
  Frames(1);
  // Both waits end within one frame, on either side of the OnAfterFrame hook.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"frame", "resumed", "after", "end"}));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealtimeIgnoresTimeScale) {
  struct Case {
    const char* name;
    float timeScale;
    bool realtime;
    int framesUntilDone;  // at 60 frames a second, waiting 0.5 s
  };
  // 0.5 s is 30 frames at 60 a second. At half speed each frame adds half as much scaled time, so
  // it takes 60; the realtime wait stays at 30.
  const Case cases[] = {{"scaled", 1, false, 30}, {"half speed", 0.5f, false, 60}, {"realtime", 0.5f, true, 30}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    bool done = false;
    auto r = [](bool* d, bool realtime) -> Routine {
      if (realtime) {
        co_await SecondsRealtime(0.5f);
      } else {
        co_await Seconds(0.5f);
      }
      *d = true;
    };
    host->StartRoutine(r(&done, c.realtime));
    int frames = 0;
    // The cap turns a wait that never ends into a failed check instead of a hanging test.
    while (!done && frames < 200) {
      Frames(1);
      ++frames;
    }
    // One frame of leeway, as summed float frame times may reach 0.5 s a frame early or late.
    EXPECT_NEAR(frames, c.framesUntilDone, 1) << c.name;
  }
  // The time scale is global, so it is put back for whatever runs next.
  Time::SetTimeScale(1);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaits) {
  Time::SetTimeScale(0);
  bool done = false;
  auto r = [](bool* d) -> Routine {
    co_await Seconds(0.1f);
    *d = true;
  };
  host->StartRoutine(r(&done));
  // One second of frames, ten times the wait, none of which may count towards it.
  Frames(60);
  EXPECT_FALSE(done);
  Time::SetTimeScale(1);
  // 0.1 s needs about 6 frames; 10 leaves room for rounding.
  Frames(10);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, UntilPendingAndPhysicsStep) {
  bool flag = false;
  auto pending = std::make_shared<TestPending>();
  std::vector<std::string> out;
  auto r = [](bool* f, std::shared_ptr<TestPending> p, std::vector<std::string>* o) -> Routine {
    // The condition captures the pointer by value and reads the flag anew at each check, so it
    // sees the test's later change.
    co_await Until([f] { return *f; });
    o->push_back("condition");
    co_await p;
    o->push_back("pending");
    co_await PhysicsStep();
    o->push_back(Time::InPhysicsStep() ? "physics" : "not in physics");
  };
  host->StartRoutine(r(&flag, pending, &out));
  Frames(3);
  EXPECT_TRUE(out.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(out, (std::vector<std::string>{"condition"}));
  pending->Finish();
  Frames(1);
  EXPECT_EQ(out.size(), 2u);
  // Allows three frames for a physics step to come round rather than expecting one in the very
  // next frame.
  Frames(3);
  EXPECT_EQ(out, (std::vector<std::string>{"condition", "pending", "physics"}));
}

TEST_F(RoutineTest, NestedRoutinesRunAsChildrenAndResumeTheParent) {
  std::vector<std::string> out;
  auto child = [](std::vector<std::string>* o, int n) -> Routine {
    for (int i = 0; i < n; ++i) {
      o->push_back("child " + std::to_string(i));
      co_await NextFrame();
    }
  };
  auto instant = [](std::vector<std::string>* o) -> Routine {
    o->push_back("instant");
    co_return;
  };
  // This lambda does capture, which is sound only because parent is a named local that lives until
  // the test ends. Calling a temporary lambda instead would leave child dangling after the first
  // wait.
  auto parent = [child, instant](std::vector<std::string>* o) -> Routine {
    o->push_back("parent start");
    co_await instant(o);  // finishes without waiting: the parent goes on at once
    co_await child(o, 2);
    o->push_back("parent end");
  };
  auto handle = host->StartRoutine(parent(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent start", "instant", "child 0"}));
  EXPECT_TRUE(handle.IsRunning());
  // Frame 1 adds "child 1"; in frame 2 the child's loop ends and the parent resumes in that same
  // frame.
  Frames(2);
  EXPECT_EQ(out.back(), "parent end");
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutineDiesWithHostDeactivationOrDestructionButNotWithDisabling) {
  struct Case {
    const char* name;
    int action;  // 0 disable component, 1 deactivate object, 2 destroy object
    bool keepsRunning;
  };
  const Case cases[] = {{"disable", 0, true}, {"deactivate", 1, false}, {"destroy", 2, false}};
  for (const Case& c : cases) {
    auto& o = SceneObject::Create(c.name);
    auto& h = o.AddComponent<Host>();
    int ticks = 0;
    int destroyedLocals = 0;
    auto r = [](int* t, int* d) -> Routine {
      // Lives in the coroutine's frame, so its count shows whether ending the routine from outside
      // also destroyed that frame.
      Sentinel s(d);
      while (true) {
        ++*t;
        co_await NextFrame();
      }
    };
    auto handle = h.StartRoutine(r(&ticks, &destroyedLocals));
    if (c.action == 0) h.SetEnabled(false);
    if (c.action == 1) o.SetActive(false);
    if (c.action == 2) DestroyImmediate(&o);
    Frames(3);
    EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.name;
    EXPECT_EQ(destroyedLocals, c.keepsRunning ? 0 : 1) << c.name;
    // One tick comes from the synchronous start. A routine that keeps running adds one for each of
    // the 3 frames; an ended one stays at 1.
    EXPECT_EQ(ticks, c.keepsRunning ? 4 : 1) << c.name;
    // Ends the routine of the disabled host before ticks and destroyedLocals, which it points to,
    // go out of scope.
    if (c.action != 2) DestroyImmediate(&o);
  }
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnHostEndsCleanly) {
  auto& o = SceneObject::Create("Self");
  auto& h = o.AddComponent<Host>();
  int destroyedLocals = 0;
  bool afterDestroy = false;
  auto r = [](SceneObject* self, int* d, bool* after) -> Routine {
    Sentinel s(d);
    co_await NextFrame();
    DestroyImmediate(self);
    *after = true;  // still running on its own frame, which goes once it suspends
    // The routine must not come back from this wait: the flag staying true shows it ran on after
    // the destruction but was not resumed again.
    co_await NextFrame();
    *after = false;
  };
  h.StartRoutine(r(&o, &destroyedLocals, &afterDestroy));
  Frames(3);
  EXPECT_TRUE(afterDestroy);
  // Exactly one: zero would mean a leaked frame, two a frame destroyed twice.
  EXPECT_EQ(destroyedLocals, 1);
}

TEST_F(RoutineTest, ExceptionIsLoggedWithTheHostAndTheFrameLoopGoesOn) {
  auto r = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  };
  auto handle = host->StartRoutine(r());
  Frames(2);
  EXPECT_TRUE(log.Contains("Routine on Host failed: routine broke"));
  EXPECT_FALSE(handle.IsRunning());
  // The routine throws in the first frame; two "frame" entries show that the second still ran.
  EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "frame"), 2);
}

namespace {

// depth levels of child routines; the deepest throws, at once or after a frame.
Routine Failing(std::vector<std::string>* out, int depth, bool waitFirst) {
  // Each level awaits the next one down, and the exception comes out of that co_await. The line
  // after it would add to the list only if the exception were lost on the way.
  if (depth > 0) {
    co_await Failing(out, depth - 1, waitFirst);
    out->push_back("after child at depth " + std::to_string(depth));
    co_return;
  }
  // Without the wait, the throw happens during StartRoutine itself, since routines start
  // synchronously.
  if (waitFirst) co_await NextFrame();
  throw std::runtime_error("flat tyre");
}

Routine Outer(std::vector<std::string>* out, int depth, bool waitFirst, bool catches) {
  try {
    co_await Failing(out, depth, waitFirst);
  } catch (const std::exception& e) {
    // Rethrowing makes this case end like one with no handler, so nothing is added to the list.
    if (!catches) throw;
    out->push_back(std::string("caught ") + e.what());
  }
  // This part stands after the handler because C++ does not allow co_await inside a catch block.
  out->push_back("outer goes on");
  co_await NextFrame();
  out->push_back("outer end");
}

}  // namespace

TEST_F(RoutineTest, AChildsUncaughtExceptionEndsTheRoutinesThatAwaitItUnlessOneCatchesIt) {
  struct Case {
    const char* name;
    int depth;
    bool waitFirst, catches;
    std::vector<std::string> out;
  } cases[] = {
      {"child throws at once", 0, false, false, {}},
      {"child throws a frame later", 0, true, false, {}},
      {"grandchild throws", 1, true, false, {}},
      {"the outer routine catches", 1, true, true, {"caught flat tyre", "outer goes on", "outer end"}},
  };
  auto& car = SceneObject::Create("Car");
  // The host sits under a parent so that the log line can be checked for the whole path,
  // Car/Engine.
  auto& engineHost = SceneObject::Create("Engine", &car).AddComponent<Host>();
  for (const Case& c : cases) {
    // The log is shared by the cases; clearing it makes the count below this case's own.
    log.Clear();
    std::vector<std::string> out;
    int localsGone = 0;
    auto withLocals = [](std::vector<std::string>* o, int d, bool w, bool k, int* gone) -> Routine {
      // Sits in the outermost routine, so it goes only when the chain has unwound to the top or
      // finished normally.
      Sentinel s(gone);
      co_await Outer(o, d, w, k);
    };
    auto handle = engineHost.StartRoutine(withLocals(&out, c.depth, c.waitFirst, c.catches, &localsGone));
    Frames(3);
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_FALSE(handle.IsRunning()) << c.name;
    EXPECT_EQ(localsGone, 1) << c.name << ": the whole chain is ended";
    // One line per failure, however many routines the exception passed through.
    EXPECT_EQ(log.Count("Routine on Car/Engine failed: flat tyre"), c.catches ? 0u : 1u) << c.name;
  }
}

TEST_F(RoutineTest, ZeroWaitsStartedBeforeTheRoutinePhaseResumeInTheSameFrame) {
  // A behaviour starts the routine from OnFrame, which runs before the frame's routine phase.
  struct Starter : Behaviour {
    std::function<Routine()> make;
    void OnFrame() override {
      if (make) StartRoutine(make());
      // Cleared after use so that the routine starts in one frame only.
      make = nullptr;
    }
  };
  struct Case {
    const char* name;
    std::function<Routine(int64_t*)> routine;
    int64_t framesLater;
  } cases[] = {
      {"zero seconds",
       [](int64_t* at) -> Routine {
         co_await Seconds(0);
         *at = Time::frameCount();
       },
       0},
      {"a condition already true",
       [](int64_t* at) -> Routine {
         co_await Until([] { return true; });
         *at = Time::frameCount();
       },
       0},
      {"the next frame",
       [](int64_t* at) -> Routine {
         co_await NextFrame();
         *at = Time::frameCount();
       },
       1},
      // Awaited again from inside the routine phase, a zero wait is seen in the next frame's phase.
      {"zero seconds after a resume",
       [](int64_t* at) -> Routine {
         // Started from OnFrame, this wait ends in the same frame's routine phase. The second one
         // begins inside that phase, which gives the one frame of delay.
         co_await Seconds(0);
         co_await Seconds(0);
         *at = Time::frameCount();
       },
       1},
  };
  for (const Case& c : cases) {
    auto& starter = SceneObject::Create(c.name).AddComponent<Starter>();
    int64_t resumedAt = -1;
    starter.make = [&] { return c.routine(&resumedAt); };
    Frames(1);
    // OnFrame has started the routine during the frame just run, so this is the frame the delays
    // are counted from. A routine that never resumed leaves -1 and a negative difference.
    int64_t started = Time::frameCount();
    Frames(2);
    EXPECT_EQ(resumedAt - started, c.framesLater) << c.name;
  }
}

TEST_F(RoutineTest, StopEndsARoutineAndAwaitingAHandleWaitsForItsEnd) {
  int ticks = 0;
  auto loop = [](int* t) -> Routine {
    while (true) {
      ++*t;
      co_await NextFrame();
    }
  };
  auto handle = host->StartRoutine(loop(&ticks));
  bool waiterDone = false;
  auto waiter = [](RoutineHandle h, bool* d) -> Routine {
    co_await h;
    *d = true;
  };
  host->StartRoutine(waiter(handle, &waiterDone));
  Frames(2);
  EXPECT_FALSE(waiterDone);
  handle.Stop();
  // The waiter learns of the stop in the next frame's routine phase, not inside Stop's caller.
  Frames(1);
  EXPECT_TRUE(waiterDone);
  // One tick at the start and one in each of the two frames; the frame after Stop adds none.
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
  auto& o = SceneObject::Create("Off");
  auto& h = o.AddComponent<Host>();
  o.SetActive(false);
  bool ran = false;
  auto r = [](bool* b) -> Routine {
    *b = true;
    // Without a co_ keyword the lambda would be an ordinary function and not a coroutine.
    co_return;
  };
  // Calling the lambda only creates the routine; its body would first run in StartRoutine, which
  // is why a refusal leaves ran false.
  auto handle = h.StartRoutine(r(&ran));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Contains("inactive"));
}
