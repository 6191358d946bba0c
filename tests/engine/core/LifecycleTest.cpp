// Hook order within and across frames, physics steps per frame, destruction semantics.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Checks when the runtime calls a behaviour's hooks and when objects and components really go
// away. Recorder appends to gCalls from its hooks, so one list shows the order across objects,
// compared after Frames() has advanced a known number of 1/60 s frames. Spawn() builds an object
// as a prototype and hands it to the runtime, at which point it wakes. Lifetimes are watched
// through Ref handles, which turn empty on destruction, where a plain reference would dangle.
// Timed calls and the choice of classes that get frame hooks are tested last.
std::vector<std::string> gCalls;

struct Recorder : Behaviour {
  std::string id = "R";
  void OnWake() override { gCalls.push_back(id + ".wake"); }
  void OnEnabled() override { gCalls.push_back(id + ".enable"); }
  void OnDisabled() override { gCalls.push_back(id + ".disable"); }
  void OnDestroyed() override { gCalls.push_back(id + ".destroyed"); }
  void OnFirstFrame() override { gCalls.push_back(id + ".first"); }
  void OnPhysicsStep() override { gCalls.push_back(id + ".physics"); }
  void OnFrame() override { gCalls.push_back(id + ".frame"); }
  void OnAfterFrame() override { gCalls.push_back(id + ".after"); }
};

// A lower number goes first, so this wakes ahead of recorders with the default order, even those
// on a parent object.
struct Early : Recorder {
  int ExecutionOrder() const override { return -100; }
};

struct PhysicsCounter : Behaviour {
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

struct Plain : Behaviour {};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The list is global and would otherwise carry calls over from an earlier test in the same
    // process.
    gCalls.clear();
  }
  // An object with a recorder whose id is set before it wakes.
  Recorder& Spawn(const std::string& id, SceneObject* parent = nullptr) {
    // On a live object AddComponent() would run OnWake at once, still under the id "R". A
    // prototype holds the hooks back until Adopt().
    auto proto = SceneObject::CreatePrototype(id);
    auto& r = proto->AddComponent<Recorder>();
    r.id = id;
    // Takes either a scene or a parent, so the scene is null when there is a parent. Moving hands
    // over ownership but leaves the object where it is, so r stays valid.
    runtime->Adopt(std::move(proto), parent ? nullptr : &runtime->ActiveScene(), parent);
    return r;
  }
};

}  // namespace

TEST_F(LifecycleTest, OneFrameRunsHooksInPhaseOrder) {
  Spawn("A");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.wake", "A.enable"}));
  gCalls.clear();
  Frames(1);  // 1/60 s: no physics step yet (0.02 s step)
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.first", "A.frame", "A.after"}));
  gCalls.clear();
  // The step uses 0.02 of the 0.0333 s gathered. OnFirstFrame does not come again.
  Frames(1);  // accumulated 2/60 s >= 0.02: one step before the frame hooks
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.physics", "A.frame", "A.after"}));
}

TEST_F(LifecycleTest, FirstFrameComesBeforeEveryFrameHookEvenWhenEnabledMidFrame) {
  struct Spawner : Behaviour {
    void OnFrame() override {
      // Spawns once, so the second frame's calls all belong to the same B.
      if (spawned) return;
      spawned = true;
      auto proto = SceneObject::CreatePrototype("B");
      proto->AddComponent<Recorder>().id = "B";
      Runtime::Get().Adopt(std::move(proto), &Runtime::Get().ActiveScene());
    }
    bool spawned = false;
  };
  SceneObject::Create("S").AddComponent<Spawner>();
  Frames(1);
  // B is adopted while frame hooks are running: it wakes on the spot, but its first-frame and
  // frame hooks wait for the next frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"B.wake", "B.enable"}));  // no frame hook before its first frame
  gCalls.clear();
  Frames(1);
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls.front(), "B.first");
}

TEST_F(LifecycleTest, PhysicsStepsPerFrameFollowFrameTimeAndTimeScale) {
  struct Case {
    float timeScale;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s = 1 s of scaled time at scale 1 -> 50 steps of 0.02 s.
  const Case cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {2.0f, 60, 100}, {0.0f, 60, 0}};
  for (const Case& c : cases) {
    auto& o = SceneObject::Create("P");
    auto& counter = o.AddComponent<PhysicsCounter>();
    Time::SetTimeScale(c.timeScale);
    Frames(c.frames);
    // One step of leeway, because rounding in the summed frame times can push a step across the
    // edge of the counted frames. At scale 0.5 the 60 frames give 0.5 s, or 25 steps.
    EXPECT_NEAR(counter.steps, c.expectedSteps, 1) << "time scale " << c.timeScale;
    // The scale is static and would otherwise carry on into later tests.
    Time::SetTimeScale(1);
    DestroyImmediate(&o);
  }
}

TEST_F(LifecycleTest, WakeOrderIsDepthFirstWithPriorityFirst) {
  auto root = SceneObject::CreatePrototype("Root");
  auto& rootRef = *root;
  auto& r1 = rootRef.AddComponent<Recorder>();
  r1.id = "root";
  auto child = SceneObject::CreatePrototype("Child");
  auto& c1 = child->AddComponent<Recorder>();
  c1.id = "child";
  auto& e = child->AddComponent<Early>();
  e.id = "early";
  runtime->Adopt(std::move(child), nullptr, &rootRef);  // a prototype child under a prototype: nothing wakes
  EXPECT_TRUE(gCalls.empty());
  runtime->Adopt(std::move(root), &runtime->ActiveScene());
  // Depth-first order alone would give root, child, early. Execution order is compared across the
  // whole adopted tree first, and OnEnabled follows directly on the same component's OnWake.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"early.wake", "early.enable", "root.wake", "root.enable",
                                              "child.wake", "child.enable"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndDisabledComponentsStillWake) {
  auto& o = SceneObject::Create("A");
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>();
  r.id = "A";
  r.SetEnabled(false);
  EXPECT_TRUE(gCalls.empty());
  o.SetActive(true);
  // Activation wakes the component although it is disabled; OnEnabled is held back until both the
  // object is active and the component enabled.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.wake"}));
  r.SetEnabled(true);
  EXPECT_EQ(gCalls.back(), "A.enable");
  o.SetActive(false);
  EXPECT_EQ(gCalls.back(), "A.disable");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
  struct Killer : Behaviour {
    Ref<SceneObject> victim;
    bool seenAliveAfterDestroy = false;
    void OnFrame() override {
      // The handle is empty in any frame after the victim has gone.
      if (!victim) return;
      Destroy(victim.Get());
      seenAliveAfterDestroy = static_cast<bool>(victim);
    }
  };
  auto& v = Spawn("V").Owner();
  auto& k = SceneObject::Create("K").AddComponent<Killer>();
  k.victim = v;
  Frames(1);  // V's first frame + frame + after-frame all run, then it goes
  // Destroy() only marks the object during the frame, so the handle still reads as alive right
  // after the call.
  EXPECT_TRUE(k.seenAliveAfterDestroy);
  EXPECT_FALSE(k.victim);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"V.wake", "V.enable", "V.first", "V.frame", "V.after", "V.disable",
                                              "V.destroyed"}));
}

TEST_F(LifecycleTest, DestroyingAnObjectDestroysChildrenAndComponents) {
  auto& pr = Spawn("P");
  auto& parent = pr.Owner();
  auto& cr = Spawn("C", &parent);
  auto& child = cr.Owner();
  // Taken before the destruction, since parent, child and both recorder references dangle
  // afterwards.
  Ref<SceneObject> childRef(child);
  Ref<Recorder> prRef(pr), crRef(cr);
  gCalls.clear();
  DestroyImmediate(&parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(prRef);
  EXPECT_FALSE(crRef);
  // Every component is disabled before any is destroyed.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"P.disable", "C.disable", "P.destroyed", "C.destroyed"}));
}

TEST_F(LifecycleTest, DestroyAfterSecondsAndDestroyingAComponentOnly) {
  auto& r = Spawn("A");
  auto& o = r.Owner();
  Ref<SceneObject> obj(o);
  Ref<Recorder> comp(r);
  // Given a component, Destroy() removes just that and leaves its object alive.
  Destroy(&r);
  Frames(1);
  EXPECT_FALSE(comp);
  EXPECT_TRUE(obj);
  Destroy(&o, 0.5f);
  Frames(20);  // 0.33 s
  EXPECT_TRUE(obj);
  // 40 frames make 0.67 s, past the 0.5 s delay.
  Frames(20);
  EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, HandlesDoNotResurrectWhenSlotsAreReused) {
  Ref<SceneObject> first(SceneObject::Create("A"));
  DestroyImmediate(first.Get());
  Ref<SceneObject> second(SceneObject::Create("B"));
  // The second object may take over the first one's slot, yet the old handle must neither come
  // alive again nor equal the new one.
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(first == second);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneUnload) {
  Scene& old = runtime->ActiveScene();
  Ref<SceneObject> kept(SceneObject::Create("Kept"));
  Ref<SceneObject> gone(SceneObject::Create("Gone"));
  // Moves the object out of its scene into the kept scene, which is why unloading the old scene
  // passes it by.
  KeepAcrossLoads(*kept);
  Scene& next = runtime->CreateScene("Next", 1);
  // The next scene is activated and made current before the old one is unloaded, so there is an
  // active scene throughout.
  runtime->ActivateScene(next);
  runtime->SetActiveScene(next);
  runtime->UnloadScene(old);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_EQ(kept->GetScene(), &runtime->KeptScene());
}

TEST_F(LifecycleTest, KeptObjectsVisitingASceneObjectAreKeptAgainBackAtTheRoot) {
  // A kept car (or one of its parts) rides a lift platform of the level, then leaves it.
  struct Case {
    const char* mover;  // path from the kept root, "" for the root itself
    bool backToRoot;
    bool survives;
  } cases[] = {{"", true, true}, {"Body", true, true}, {"", false, false}, {"Body", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mover) + (c.backToRoot ? " back at the root" : " left on the lift"));
    // From the second case on, this is the "Next" scene the previous case made.
    Scene& level = runtime->ActiveScene();
    SceneObject& car = SceneObject::Create("Car");
    SceneObject::Create("Body", &car);
    KeepAcrossLoads(car);
    SceneObject& lift = SceneObject::Create("Lift");
    EXPECT_EQ(lift.GetScene(), &level);
    SceneObject& mover = *c.mover ? *car.Find(c.mover) : car;
    Ref<SceneObject> moved(mover);
    // Under the lift the mover belongs to the level's scene, so if it stays there it is unloaded
    // with the level although it was kept before.
    mover.SetParent(&lift);
    EXPECT_EQ(mover.GetScene(), &level);
    if (c.backToRoot) {
      mover.SetParent(nullptr);
      EXPECT_EQ(mover.GetScene(), &runtime->KeptScene());
      KeepAcrossLoads(mover);  // asked again: already where it should be
      EXPECT_EQ(mover.GetScene(), &runtime->KeptScene());
    }
    Scene& next = runtime->CreateScene("Next", 1);
    runtime->ActivateScene(next);
    runtime->SetActiveScene(next);
    runtime->UnloadScene(level);
    EXPECT_EQ(static_cast<bool>(moved), c.survives);
    if (moved) {
      EXPECT_EQ(moved->GetScene(), &runtime->KeptScene());
    }
    // A surviving Body may be a root of its own, so it is looked up apart from Car. If it is still
    // Car's child it goes with Car, and its handle is empty by the time the loop reaches it.
    Ref<SceneObject> leftovers[] = {runtime->FindByName("Car"), runtime->FindByName("Body")};
    for (auto& o : leftovers)
      if (o) DestroyImmediate(o.Get());
  }
}

TEST_F(LifecycleTest, HookExceptionIsLoggedAndTheLoopGoesOn) {
  struct Thrower : Behaviour {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  SceneObject::Create("T").AddComponent<Thrower>();
  Spawn("A");
  gCalls.clear();
  Frames(2);
  EXPECT_TRUE(log.Contains("boom"));
  // The thrower fails in both frames, and A's hook still runs in each.
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "A.frame"), 2);
}

TEST_F(LifecycleTest, TimedCallsRunAfterTheirDelayAndCanBeCancelled) {
  struct Timer : Behaviour {
    int fired = 0;
    void Fire() { ++fired; }
  };
  auto& t = SceneObject::Create("T").AddComponent<Timer>();
  t.Invoke(&Timer::Fire, 0.25f);
  EXPECT_TRUE(t.IsInvoking(&Timer::Fire));
  Frames(14);  // 0.233 s
  EXPECT_EQ(t.fired, 0);
  // 16 frames make 0.267 s, past the 0.25 s delay.
  Frames(2);
  EXPECT_EQ(t.fired, 1);
  t.Invoke(&Timer::Fire, 0.1f);
  t.CancelInvoke(&Timer::Fire);
  Frames(20);
  EXPECT_EQ(t.fired, 1);
}

TEST_F(LifecycleTest, ATimedCallCancelledByAnEarlierOneOfTheSameFrameDoesNotRun) {
  struct Timer : Behaviour {
    std::vector<std::string> fired;
    Timer* other = nullptr;
    void First() {
      fired.push_back("first");
      // Drops one method's call on this behaviour, so its Third still runs. The form without
      // arguments, used on the other behaviour, drops all of that one's calls.
      CancelInvoke(&Timer::Second);
      if (other) other->CancelInvoke();
    }
    void Second() { fired.push_back("second"); }
    void Third() { fired.push_back("third"); }
  };
  auto& a = SceneObject::Create("A").AddComponent<Timer>();
  auto& b = SceneObject::Create("B").AddComponent<Timer>();
  a.other = &b;
  // All three fall due in the same frame, in the order of their due times.
  a.Invoke(&Timer::First, 0.11f);
  a.Invoke(&Timer::Second, 0.112f);
  b.Invoke(&Timer::Third, 0.114f);
  a.Invoke(&Timer::Third, 0.114f);
  Frames(6);  // 0.1 s
  EXPECT_TRUE(a.fired.empty());
  // Frame 7 takes the time from 0.1 to 0.117 s, past all four due times at once. First runs
  // earliest and cancels calls that are already due.
  Frames(1);  // 0.117 s
  EXPECT_EQ(a.fired, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(b.fired.empty()) << "cancelled from another behaviour's call";
  EXPECT_FALSE(a.IsInvoking(&Timer::Second));
  // A cancelled call must not turn up in a later frame either.
  Frames(30);
  EXPECT_EQ(a.fired.size(), 2u);
}

TEST_F(LifecycleTest, TimedCallsRunOnInactiveObjectsAndDisabledBehavioursButNotDestroyedOnes) {
  struct Timer : Behaviour {
    // The count lives outside the component, so it can still be read after the object is
    // destroyed.
    int* fired = nullptr;
    void Fire() { ++*fired; }
  };
  struct Case {
    const char* name;
    int action;  // 0 deactivate the object, 1 disable the behaviour, 2 destroy the object
    int fired;
  } cases[] = {{"inactive object", 0, 1}, {"disabled behaviour", 1, 1}, {"destroyed object", 2, 0}};
  for (const Case& c : cases) {
    int fired = 0;
    auto& o = SceneObject::Create(c.name);
    auto& t = o.AddComponent<Timer>();
    t.fired = &fired;
    t.Invoke(&Timer::Fire, 0.05f);
    if (c.action == 0) o.SetActive(false);
    if (c.action == 1) t.SetEnabled(false);
    if (c.action == 2) DestroyImmediate(&o);
    // Five frames make 0.083 s, past the 0.05 s delay.
    Frames(5);
    EXPECT_EQ(fired, c.fired) << c.name;
    if (c.action != 2) DestroyImmediate(&o);
  }
}

TEST_F(LifecycleTest, FrameHooksReachOnlyOverridesAndAnOverrideCallingTheBaseDropsOut) {
  struct CallsBase : Behaviour {
    int frames = 0;
    void OnFrame() override {
      ++frames;
      // The call returns normally, but the runtime stops calling OnFrame from the next frame on.
      // An override that should keep running must not call the base hook.
      Behaviour::OnFrame();  // the base hook marks the class as not overriding it
    }
  };
  struct Overrides : Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
  };
  auto& base = SceneObject::Create("Base").AddComponent<CallsBase>();
  auto& own = SceneObject::Create("Own").AddComponent<Overrides>();
  Frames(3);
  EXPECT_EQ(own.frames, 3);
  // One call for the frame in which the base hook was reached, against three for the class that
  // leaves it alone.
  EXPECT_EQ(base.frames, 1);
}
