// Multicast events: add/remove by owner and method, snapshot broadcast, re-entrancy, dead owners.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
// Checks who hears an Event, and in what order, when its list changes during a broadcast, a
// listener throws or an owner has been destroyed. Listeners are either an owner with a method or a
// lambda, which is removed by the token Add() returns. Plain events live inside one test; the
// behaviour tests share a static event that outlives the components, so a test using it must leave
// it empty.
struct Listener {
  std::vector<int> got;
  void On(int v) { got.push_back(v); }
  // Negated, so that one list tells the two methods apart.
  void Other(int v) { got.push_back(-v); }
};
}  // namespace

TEST(EventTest, AddRemoveByOwnerAndMethod) {
  Event<int> e;
  Listener a, b;
  e.Add(&a, &Listener::On);
  e.Add(&a, &Listener::On);  // the same listener once only
  e.Add(&a, &Listener::Other);
  e.Add(&b, &Listener::On);
  EXPECT_TRUE(e.HasListeners());
  e.Invoke(1);
  EXPECT_EQ(a.got, (std::vector<int>{1, -1}));
  e.Remove(&a, &Listener::On);
  e.Remove(&b, &Listener::On);
  e.Invoke(2);
  // Removing On leaves Other of the same owner in place, since an entry is matched by owner and
  // method together.
  EXPECT_EQ(a.got, (std::vector<int>{1, -1, -2}));
  EXPECT_EQ(b.got, (std::vector<int>{1}));
  e.Remove(&a, &Listener::Other);
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, BroadcastUsesTheListAsItStoodAtTheStart) {
  Event<int> e;
  Listener late;
  std::vector<std::string> order;
  // Both tokens are declared ahead of the lambdas because the remover reads victimToken by
  // reference, and that is filled in after the remover is added.
  int removerToken = 0;
  int victimToken = 0;
  removerToken = e.Add([&](int) {
    order.push_back("remover");
    e.Remove(victimToken);              // removed during the broadcast: skipped
    e.Add(&late, &Listener::On);        // added during the broadcast: not called this time
  });
  victimToken = e.Add([&](int) { order.push_back("victim"); });
  e.Invoke(7);
  EXPECT_EQ(order, (std::vector<std::string>{"remover"}));
  EXPECT_TRUE(late.got.empty());
  // Without this the remover would run again in the second broadcast and repeat its changes.
  e.Remove(removerToken);
  e.Invoke(8);
  EXPECT_EQ(late.got, (std::vector<int>{8}));
}

TEST(EventTest, ReentrantBroadcastSeesEachLevelsSnapshot) {
  Event<int> e;
  std::vector<int> seen;
  e.Add([&](int depth) {
    seen.push_back(depth);
    // Each call broadcasts again from inside the running broadcast; the depth check ends it after
    // 0, 1 and 2.
    if (depth < 2) e.Invoke(depth + 1);
  });
  e.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

namespace {
struct ListeningBehaviour : Behaviour {
  static inline Event<int> shared;
  int got = 0;
  void On(int v) { got += v; }
  // Adds itself without a matching removal, so destroying the component leaves its entry in the
  // event.
  void OnEnabled() override { shared.Add(this, &ListeningBehaviour::On); }
};
}  // namespace

using EventOwnerTest = testing_support::EngineTest;

TEST_F(EventOwnerTest, DestroyedComponentOwnersAreSkipped) {
  auto& o = SceneObject::Create("L");
  o.AddComponent<ListeningBehaviour>();  // never removes itself
  EXPECT_TRUE(ListeningBehaviour::shared.HasListeners());
  DestroyImmediate(&o);
  ListeningBehaviour::shared.Invoke(1);  // must not touch the destroyed component
  EXPECT_FALSE(ListeningBehaviour::shared.HasListeners());
}

TEST_F(EventOwnerTest, ANewOwnerWhereADestroyedOneLivedIsANewListener) {
  // Freed components make room for new ones, often at the very same address: each new one must be heard.
  for (int round = 1; round <= 3; ++round) {
    auto& o = SceneObject::Create("L");
    auto& listener = o.AddComponent<ListeningBehaviour>();
    ListeningBehaviour::shared.Invoke(round);
    // got starts at 0 in a new component, so it equals the round after exactly one call. Were the
    // new owner mistaken for the dead one at its address, it would stay 0.
    EXPECT_EQ(listener.got, round) << "round " << round;
    DestroyImmediate(&o);
  }
  // No broadcast follows the last destruction, so the static event is emptied by hand for the next
  // test.
  ListeningBehaviour::shared.Clear();
}

namespace {
struct ThrowingBehaviour : Behaviour {
  void Throw(int) { throw std::runtime_error("no wheels"); }
};
}  // namespace

TEST_F(EventOwnerTest, AThrowingListenerIsLoggedAndTheOthersAreStillCalled) {
  Event<int> e;
  std::vector<std::string> heard;
  e.Add([&](int) { heard.push_back("first"); });
  auto& car = SceneObject::Create("Car");
  auto& thrower = SceneObject::Create("Horn", &car).AddComponent<ThrowingBehaviour>();
  e.Add(&thrower, &ThrowingBehaviour::Throw);
  e.Add([&](int) -> void { throw 42; });  // not even a std::exception
  e.Add([&](int) { heard.push_back("last"); });
  e.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "last"}));
  // An owner that is a component is named by its object's path; the lambda below has no owner to
  // name.
  EXPECT_TRUE(log.Contains("Exception in event listener of Car/Horn: no wheels"));
  EXPECT_TRUE(log.Contains("Exception in event listener: unknown exception"));
  EXPECT_TRUE(e.Contains(&thrower, &ThrowingBehaviour::Throw)) << "a listener that failed once stays";
}
