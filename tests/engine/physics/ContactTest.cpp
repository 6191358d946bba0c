// Contact hooks: counts and order, collision details, the layer matrix, hooks that change the world,
// and what disabling a collider does to its contacts.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsTest, TriggerPassedThroughReportsOneBeginAStayEachStepAndOneEnd) {
  auto& zone = Object("Zone");
  Box(zone, {2, 2}).SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  // Drifter hands back the body, so the log has to be added through its owner.
  auto& ball = Drifter("Ball", {-5, 0}, {5, 0});
  auto& ballLog = ball.Owner().AddComponent<ContactLog>();
  const int steps = 200;
  Steps(steps);

  // Box2D tests overlap at the start of a step: step j sees the ball where step j - 1 left it.
  int expectedStays = 0;
  // Half the zone is 1 and the ball's radius 0.5, with 0.01 of margin to settle the exact touch.
  // The ball moves 0.1 per step, so it overlaps from k = 35 (x = -1.5) to k = 65 (x = 1.5), which
  // makes 31. The step that reports the begin therefore reports a stay as well.
  for (int k = 0; k < steps; ++k) expectedStays += std::fabs(-5 + 5 * Dt() * k) < 1 + 0.5f + 0.01f;
  EXPECT_EQ(expectedStays, 31);
  for (ContactLog* l : {&zoneLog, &ballLog}) {
    EXPECT_EQ(l->Count("TriggerBegin"), 1);
    EXPECT_EQ(l->Count("TriggerStay"), expectedStays);
    EXPECT_EQ(l->Count("TriggerEnd"), 1);
    ASSERT_FALSE(l->calls.empty());
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(l->calls.front().rfind("TriggerBegin", 0), 0u);
    EXPECT_EQ(l->calls.back().rfind("TriggerEnd", 0), 0u);
    EXPECT_EQ(l->Count("Collision"), 0);
  }
  EXPECT_EQ(zoneLog.calls.front(), "TriggerBegin Ball");
  EXPECT_EQ(ballLog.calls.front(), "TriggerBegin Zone");
  EXPECT_NEAR(ball.Velocity().x, 5, 1e-5f);  // a trigger does not push
}

TEST_F(PhysicsTest, HooksReachTheCollidersObjectAndItsBodysObject) {
  auto& zone = Object("Zone");
  Box(zone, {2, 2}).SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  auto& car = Object("Car", {-3, 0});
  auto& rb = Body(car);
  rb.SetGravityScale(0);
  auto& carLog = car.AddComponent<ContactLog>();
  // The wheel has a collider but no body of its own, so it belongs to the body of its parent, the
  // car.
  auto& wheel = Object("Wheel", {-3, 0}, &car);
  Circle(wheel, 0.5f);
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  rb.SetVelocity({10, 0});
  // Fifteen steps of 0.2 bring the wheel from -3 to the middle of the zone.
  Steps(15);
  EXPECT_EQ(carLog.Count("TriggerBegin Zone"), 1);
  EXPECT_EQ(wheelLog.Count("TriggerBegin Zone"), 1);
  EXPECT_EQ(zoneLog.Count("TriggerBegin Wheel"), 1);
  // Together with the line above: the zone hears a single begin, named after the collider's object
  // and not repeated for the car.
  EXPECT_EQ(zoneLog.Count("TriggerBegin"), 1);
}

TEST_F(PhysicsTest, CollisionReportsTheOtherSideRelativeVelocityAndContactPoints) {
  auto& ground = Object("Ground");
  auto& groundBox = Box(ground, {20, 1});
  auto& groundLog = ground.AddComponent<ContactLog>();
  auto& ballObj = Object("Ball", {0, 5});
  auto& ball = Body(ballObj);
  auto& ballCircle = Circle(ballObj, 0.5f);
  auto& ballLog = ballObj.AddComponent<ContactLog>();
  // Stops at the step that makes contact, before the solver has had further steps to change the
  // picture; the cap ends the loop if the ball never lands.
  for (int i = 0; i < 200 && ballLog.Count("CollisionBegin") == 0; ++i) Steps(1);
  ASSERT_EQ(ballLog.Count("CollisionBegin"), 1);

  const Collision2D& hit = ballLog.collisions[0];
  // Seen from the ball, collider is the other side and otherCollider is its own. The ground has no
  // body, so rigidbody is empty here.
  EXPECT_EQ(hit.collider.Get(), &groundBox);
  EXPECT_EQ(hit.otherCollider.Get(), &ballCircle);
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_EQ(hit.otherRigidbody.Get(), &ball);
  EXPECT_EQ(hit.GameObject(), &ground);
  EXPECT_LT(hit.relativeVelocity.y, -7);  // it came down at about √(2·g·4)
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.x, 0, 1e-4f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-4f);  // from the ground towards the ball
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.2f);

  ASSERT_EQ(groundLog.collisions.size(), 1u);
  // The ground's view of the same contact swaps the two sides and flips the signs of the relative
  // velocity and the normal.
  const Collision2D& seen = groundLog.collisions[0];
  EXPECT_EQ(seen.collider.Get(), &ballCircle);
  EXPECT_EQ(seen.rigidbody.Get(), &ball);
  EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-4f);

  // Resting on the ground does not flicker; lifting it off ends the contact.
  Steps(100);
  // A single entry after a hundred steps at rest also shows that the log records no stay for
  // collisions, unlike triggers.
  EXPECT_EQ(ballLog.calls, (Calls{"CollisionBegin Ground"}));
  ball.SetPosition({0, 10});
  // Setting the position does not end the contact by itself here; the next step finds the two
  // apart and reports the end, without contact points.
  Steps(1);
  EXPECT_EQ(ballLog.calls, (Calls{"CollisionBegin Ground", "CollisionEnd Ground"}));
  EXPECT_TRUE(ballLog.collisions.back().contacts.empty());
  EXPECT_EQ(groundLog.Count("CollisionEnd Ball"), 1);
}

TEST_F(PhysicsTest, LayerMatrixFiltersCollisionsAndTriggers) {
  Layers::SetName(8, "A");
  Layers::SetName(9, "B");
  Layers::SetName(10, "G");
  auto& ground = Object("Ground");
  ground.layer = 10;
  Box(ground, {20, 1});
  auto& zone = Object("Zone", {-3, -4});
  zone.layer = 10;
  Box(zone, {2, 2}).SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  auto ball = [&](const std::string& name, int layer, float x) -> RigidBody2D& {
    auto& o = Object(name, {x, 3});
    o.layer = layer;
    auto& rb = Body(o);
    Circle(o, 0.5f);
    return rb;
  };
  // The pair has no order: the check below asks for 10, 8 and gets the same answer.
  Physics2D::IgnoreLayerCollision(8, 10);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 10));
  // BallA starts right above the zone, so it would reach it after passing the ground. BallB falls
  // well to the side, so the zone's log stays empty for it whatever its layer.
  auto& a = ball("BallA", 8, -3);
  auto& b = ball("BallB", 9, 3);
  Steps(100);
  EXPECT_LT(a.Position().y, -6);  // fell through the ground and the zone
  // The ground's top at 0.5 plus the radius of 0.5.
  EXPECT_NEAR(b.Position().y, 1, 0.05f);
  EXPECT_TRUE(zoneLog.calls.empty());
  // A body moved to an ignored layer at run time drops through.
  b.Owner().layer = 8;
  Steps(60);
  EXPECT_LT(b.Position().y, -1);

  // The project's matrix replaces the whole matrix; unknown names are reported.
  EXPECT_FALSE(Physics2D::SetCollisionMatrix({{"A", "B"}, {"Nope", "A"}}));
  EXPECT_TRUE(log.Contains("unknown layer \"Nope\""));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  // Every bit is set except the one of the ignored layer.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), ~(1u << 9));
}

TEST_F(PhysicsTest, DestroyingInsideAContactHookIsSafe) {
  // Says whose hook does the destroying: Self is the ball's, Other the ground's. The ball is what
  // gets destroyed in every case, so the ground is the side that survives.
  enum class Who { Self, Other };
  struct Case {
    bool trigger, immediate;
    Who destroyer;
    Calls expected;  // what the side that survives hears
  } cases[] = {
      {true, true, Who::Self, {"TriggerBegin Ball", "TriggerEnd Ball"}},
      {true, false, Who::Self, {"TriggerBegin Ball", "TriggerStay Ball", "TriggerEnd Ball"}},
      {true, true, Who::Other, {"TriggerBegin Ball", "TriggerEnd Ball"}},
      {false, true, Who::Self, {"CollisionBegin Ball", "CollisionEnd Ball"}},
      {false, false, Who::Self, {"CollisionBegin Ball", "CollisionEnd Ball"}},
      {false, true, Who::Other, {"CollisionBegin Ball", "CollisionEnd Ball"}},
  };
  for (auto& c : cases) {
    auto& ground = Object("Ground");
    Box(ground, {20, 1}).SetIsTrigger(c.trigger);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& ballObj = Object("Ball", {0, 3});
    Body(ballObj);
    Circle(ballObj, 0.5f);
    auto& ballLog = ballObj.AddComponent<ContactLog>();
    // Turns empty once the ball is gone. After that ballObj and ballLog are dangling references
    // and must not be touched.
    Ref<SceneObject> ballRef(ballObj);
    auto kill = [&, immediate = c.immediate](const std::string& hook) {
      // Acts on the begin only. Destroy leaves the ball alive for the rest of the step, which is
      // why the deferred trigger case still hears a stay.
      if (hook != "TriggerBegin" && hook != "CollisionBegin") return;
      if (immediate) {
        DestroyImmediate(ballRef.Get());
      } else {
        Destroy(ballRef.Get());
      }
    };
    (c.destroyer == Who::Self ? ballLog.onHook : groundLog.onHook) = kill;
    for (int i = 0; i < 200 && ballRef; ++i) Steps(1);
    EXPECT_FALSE(ballRef);
    // A few more steps, so that a hook arriving late or twice would show up in the log.
    Steps(5);
    EXPECT_EQ(groundLog.calls, c.expected) << c.trigger << c.immediate << int(c.destroyer);
    DestroyImmediate(&ground);
  }
}

TEST_F(PhysicsTest, DisablingAColliderInItsHookEndsTheContactRightAfter) {
  auto& zone = Object("Zone");
  auto& zoneBox = Box(zone, {4, 4});
  zoneBox.SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  zoneLog.onHook = [&](const std::string& hook) {
    if (hook == "TriggerBegin") zoneBox.SetEnabled(false);  // each zone fires once
  };
  auto& ball = Drifter("Ball", {-3, 0}, {2, 0});
  auto& ballLog = ball.Owner().AddComponent<ContactLog>();
  Steps(40);
  // Both sides hear the begin, then the end, and no stay in between.
  EXPECT_EQ(zoneLog.calls, (Calls{"TriggerBegin Ball", "TriggerEnd Ball"}));
  EXPECT_EQ(ballLog.calls, (Calls{"TriggerBegin Zone", "TriggerEnd Zone"}));
  // Forty steps of 0.04 take the ball from -3 to about -1.4. It touches the zone while its centre
  // is within 2 + 0.5, so the end above came from the disabling and not from the ball leaving.
  ASSERT_LT(std::fabs(ball.Position().x), 2.5f);  // still inside

  // Enabled again while the ball is inside: a new begin after the next step.
  zoneLog.onHook = nullptr;
  zoneBox.SetEnabled(true);
  // Enabling calls no hook by itself; the overlap is only found by the next step.
  EXPECT_EQ(zoneLog.calls.size(), 2u);
  Steps(1);
  // The same step reports the begin and then a stay, so the begin is counted separately.
  EXPECT_EQ(zoneLog.calls.back(), "TriggerStay Ball");
  EXPECT_EQ(zoneLog.Count("TriggerBegin"), 2);
}

TEST_F(PhysicsTest, TakingAColliderOutOutsideHooksEndsItsContactsAtOnce) {
  Physics2D::SetGravity({0, 0});
  struct Case {
    const char* how;
    // Takes the zone or the ball out when on is false and puts it back when true. For the last
    // row, false makes the zone solid instead of removing it.
    std::function<void(SceneObject& zone, RigidBody2D& ball, bool on)> toggle;
  } cases[] = {
      {"collider", [](SceneObject& z, RigidBody2D&, bool on) { z.GetComponent<Collider2D>()->SetEnabled(on); }},
      {"object", [](SceneObject& z, RigidBody2D&, bool on) { z.SetActive(on); }},
      {"simulated", [](SceneObject&, RigidBody2D& b, bool on) { b.SetSimulated(on); }},
      {"body", [](SceneObject&, RigidBody2D& b, bool on) { b.SetEnabled(on); }},
      {"trigger flag", [](SceneObject& z, RigidBody2D&, bool on) { z.GetComponent<Collider2D>()->SetIsTrigger(on); }},
  };
  for (auto& c : cases) {
    auto& zone = Object("Zone");
    Box(zone, {4, 4}).SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& ball = Drifter("Ball", {0, 0}, {0, 0});
    Steps(2);
    ASSERT_EQ(zoneLog.Count("TriggerBegin Ball"), 1) << c.how;

    c.toggle(zone, ball, false);
    EXPECT_EQ(zoneLog.Count("TriggerEnd Ball"), 1) << c.how;  // before the call returned
    // Taken after the end was heard; an unchanged size after three steps means nothing more was
    // reported.
    size_t heard = zoneLog.calls.size();
    Steps(3);
    // Wrapped in a string so that the text is compared and not the pointers.
    if (std::string(c.how) != "trigger flag") {
      EXPECT_EQ(zoneLog.calls.size(), heard) << c.how;
    } else {
      EXPECT_EQ(zoneLog.Count("CollisionBegin Ball"), 1) << c.how;  // now a solid contact
    }
    c.toggle(zone, ball, true);
    Steps(1);
    // Each way back in must count as a fresh contact, so a second begin follows.
    EXPECT_EQ(zoneLog.Count("TriggerBegin Ball"), 2) << c.how;
    DestroyImmediate(&zone);
    DestroyImmediate(&ball.Owner());
  }
}

TEST_F(PhysicsTest, HooksMayCreateBodiesAndSwitchOtherColliders) {
  Physics2D::SetGravity({0, 0});
  auto& first = Object("First", {0, 0});
  Box(first, {2, 2}).SetIsTrigger(true);
  auto& firstLog = first.AddComponent<ContactLog>();
  auto& second = Object("Second", {0, 0});
  auto& secondBox = Box(second, {2, 2});
  secondBox.SetIsTrigger(true);
  secondBox.SetEnabled(false);
  auto& secondLog = second.AddComponent<ContactLog>();
  // Filled inside the hook and checked after the steps; it would be empty had the body not
  // survived its creation in the middle of a step.
  Ref<RigidBody2D> spawned;
  firstLog.onHook = [&](const std::string& hook) {
    if (hook != "TriggerBegin") return;
    secondBox.SetEnabled(true);  // arms the next zone, which the ball is already in
    // Placed far above both zones. If it overlapped the first one, its own begin would run this
    // hook again and create yet another body.
    auto& o = Object("Spawned", {0, 10});
    auto& rb = Body(o);
    Circle(o, 0.5f);
    rb.SetVelocity({0, -1});
    spawned = rb;
  };
  // The centre is 1.45 from the middle and the reach is 1.5, so the ball overlaps both zones from
  // the start.
  Drifter("Ball", {-1.45f, 0}, {1, 0});
  Steps(3);
  EXPECT_EQ(firstLog.Count("TriggerBegin Ball"), 1);
  EXPECT_EQ(secondLog.Count("TriggerBegin Ball"), 1);
  ASSERT_TRUE(spawned);
  Steps(10);
  // Gravity is off, so moving down proves that the velocity given inside the hook was kept.
  EXPECT_LT(spawned->Position().y, 10);
}
