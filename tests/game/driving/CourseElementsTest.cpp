// The course markers, obstacles, ramps and bump strips, each met by the car part it is meant for.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/driving/CarColliderInfoHolder.h"
#include "game/driving/JumpRamp.h"
#include "game/driving/LapPoint.h"
#include "game/driving/Obstacles.h"
#include "game/driving/SpeedBreakRamp.h"
#include "game/driving/SpeedRamp.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

using game::GameState;

// Each test builds a zone or obstacle, sets its component up, then lets bodies slide into it under
// their own speed and checks what the contact changed. Nothing steers: the tests rely on straight
// motion at 60 frames a second, so a body at 10 units a second covers 10 units in 60 frames. Tests
// that loop over cases call TearDown and SetUp themselves to start each case in an empty scene.
class CourseElementsTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    level = &engine::SceneObject::Create("Level").AddComponent<game::LevelManager>();
    // The marker tests compare against this state, so it is set before any marker exists.
    level->ChangeGameState(GameState::CARDRIVE);
  }
  // A trigger zone of the given size at x, with the component under test added by the caller.
  static engine::SceneObject& Zone(const char* name, float x, engine::Vec2 size = {2, 4}) {
    engine::SceneObject& o = engine::SceneObject::Create(name);
    // The zone stays inactive until the caller has added its component and set the fields, so
    // waking up and the first contact already see the final type and forces.
    o.SetActive(false);
    o.GetTransform().SetPosition({x, 0});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return o;
  }
  // A body that slides through the zone without gravity, tagged as a car part.
  static engine::RigidBody2D& Mover(const char* tag, float x, engine::Vec2 velocity, bool trigger = true) {
    engine::SceneObject& o = engine::SceneObject::Create(tag);
    o.tag = tag;
    o.GetTransform().SetPosition({x, 0});
    auto& rb = o.AddComponent<engine::RigidBody2D>();
    rb.SetGravityScale(0);
    rb.SetVelocity(velocity);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    // A trigger overlaps without being pushed back, so a change of speed comes from the component
    // under test. The crate test passes false because it needs bodies that really collide.
    box.SetIsTrigger(trigger);
    return rb;
  }
  // The car's trigger collider, on a child of a car body, leading to the car.
  TestCar CarWithTrigger(float x, engine::Vec2 velocity) {
    TestCar t = MakeCar({x, 0});
    engine::SceneObject& trigger = engine::SceneObject::Create("CarTrigger", &t.body->Owner());
    trigger.tag = "Car";
    trigger.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    // The holder is how a ramp or marker gets from the collider it touched to the car that owns
    // it.
    trigger.AddComponent<game::CarColliderInfoHolder>().car = t.car;
    // Body and both wheels get the same speed, so the car moves as one piece and no part drags on
    // another. Gravity is off too; a test that needs it must switch it on again afterwards.
    for (auto* b : {t.body, t.back, t.front}) {
      b->SetGravityScale(0);
      b->SetVelocity(velocity);
    }
    // Waking comes last, when the trigger child, its holder and the speeds are in place.
    t.Wake();
    return t;
  }
  game::LevelManager* level = nullptr;
};

TEST_F(CourseElementsTest, AStartMarkerIsOffFromWakeAndGivesItsSpawnPoint) {
  engine::SceneObject& o = Zone("Start", 0);
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  auto& marker = o.AddComponent<game::LapPoint>();
  engine::SceneObject& spawn = engine::SceneObject::Create("Spawn", &o);
  // The marker stands at the origin, so this point reads the same measured from the marker or from
  // the world.
  spawn.GetTransform().SetPosition({3, 2});
  marker.carSpawnPos = &spawn.GetTransform();
  o.SetActive(true);
  EXPECT_FALSE(o.GetComponent<engine::BoxCollider2D>()->IsEnabled());
  EXPECT_FALSE(sprite.IsEnabled());
  EXPECT_EQ(marker.GetStartPoint(), (engine::Vec3{3, 2, 0}));
  // The type is read at the time of the call: the same marker, its spawn point still set, now
  // answers with the zero vector because only a start marker has a place to give.
  marker.type = game::LapPointType::END;
  EXPECT_EQ(marker.GetStartPoint(), engine::Vec3{});
}

TEST_F(CourseElementsTest, TheEndMarkerFiresOnceForTheCarAndEndsTheLevel) {
  engine::SceneObject& o = Zone("End", 5);
  auto& marker = o.AddComponent<game::LapPoint>();
  marker.type = game::LapPointType::END;
  o.SetActive(true);
  // The zone reaches from x = 4 to x = 6, and one second at 10 units a second carries the body
  // right through it.
  Mover("Player", 0, {10, 0});  // the car's body does not count
  Frames(60);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  // The collider still being on shows the marker is armed for the real car that follows.
  EXPECT_TRUE(o.GetComponent<engine::BoxCollider2D>()->IsEnabled());

  CarWithTrigger(0, {10, 0});
  Frames(60);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::GAMEOVER);
  EXPECT_FALSE(o.GetComponent<engine::BoxCollider2D>()->IsEnabled());
  // The marker switches its collider off on the first hit, so the end of the level is announced a
  // single time.
  EXPECT_EQ(log.Count("Broadcast Game State GAMEOVER"), 1u);
}

TEST_F(CourseElementsTest, AMiniGameMarkerWithoutATemplateLeavesTheLevelInMiniGameWithTheCarBraked) {
  auto& input = engine::SceneObject::Create("Input").AddComponent<game::InputController>();
  engine::SceneObject& o = Zone("MiniGame", 5);
  o.AddComponent<game::LapPoint>().type = game::LapPointType::MINIGAME;
  o.SetActive(true);
  TestCar t = CarWithTrigger(0, {10, 0});
  // After 20 frames the car's centre is near x = 3.3, short of the zone's edge at x = 4. That
  // leaves the input time to find the car's controller before the marker acts.
  Frames(20);
  ASSERT_EQ(input.carController.Get(), t.controller);
  // With the gas pressed first, the -1 checked below can only come from the marker's braking and
  // not from an idle pedal.
  input.OnAccelerateButtonDown(1);
  Frames(60);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::MINIGAME);
  EXPECT_EQ(t.controller->HoriTemp, -1);
  // Four more seconds show that nothing moves the level on by itself when there is no mini-game to
  // finish.
  Frames(240);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::MINIGAME);
}

TEST_F(CourseElementsTest, AStaticObstacleCostsAWheelTwentyOfItsForwardSpeed) {
  struct Case {
    const char* part;
    float vx;
    float after;
  };
  // A wheel loses 20 but never rolls backwards: 15 ends at 0 and not at -5, while 30 ends at 10.
  // The car's body tag costs nothing.
  const Case cases[] = {{"BackWheel", 15, 0}, {"FrontWheel", 30, 10}, {"Player", 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " at " + std::to_string(c.vx));
    // The test framework sets up once per test, so each case renews the scene by hand. The last
    // SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    engine::SceneObject& o = Zone("Cone", 3);
    o.AddComponent<game::Obstacles>().type = game::ObstacleType::Static;
    o.SetActive(true);
    // The car's root, two levels above the wheel, holds the body that slows down.
    engine::SceneObject& root = engine::SceneObject::Create("Car");
    engine::SceneObject& bodyObject = engine::SceneObject::Create("Body", &root);
    // The zone ends at y = 2, so a body at y = 10 never touches it and any loss of speed must have
    // come by way of the wheel.
    bodyObject.GetTransform().SetPosition({0, 10});
    auto& body = bodyObject.AddComponent<engine::RigidBody2D>();
    body.SetGravityScale(0);
    bodyObject.AddComponent<game::CarController>();
    engine::SceneObject& holder = engine::SceneObject::Create("Holder", &root);
    engine::RigidBody2D& part = Mover(c.part, 0, {c.vx, 0});
    part.Owner().SetParent(&holder);
    // The upward 3 is there to show that only the forward part of the speed is changed.
    body.SetVelocity({c.vx, 3});
    Frames(20);
    EXPECT_NEAR(body.Velocity().x, c.after, 1e-3);
    EXPECT_NEAR(body.Velocity().y, 3, 1e-3);
  }
}

TEST_F(CourseElementsTest, ANonStaticObstacleFliesOffOnlyWhenThePlayerHitsIt) {
  struct Case {
    const char* name;
    const char* tag;
    int hitterObstacle;  // 0: none, 1: an obstacle not hit yet, 2: one that was hit
    bool fliesOff;
  };
  const Case cases[] = {{"the car's body", "Player", 0, true},
                        {"the car's trigger only", "Car", 0, false},
                        {"an obstacle not yet hit", "Player", 1, false},
                        {"an obstacle already hit", "Player", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::SceneObject& crate = engine::SceneObject::Create("Crate");
    // An obstacle set off flies up and away at 45 degrees: the crate waits on that path.
    crate.GetTransform().SetPosition(c.hitterObstacle == 2 ? engine::Vec2{3.5f, 3.5f} : engine::Vec2{3, 0});
    auto& body = crate.AddComponent<engine::RigidBody2D>();
    body.SetGravityScale(0);
    crate.AddComponent<engine::BoxCollider2D>();
    auto& sprite = crate.AddComponent<engine::SpriteRenderer>();
    auto& obstacle = crate.AddComponent<game::Obstacles>();
    obstacle.type = game::ObstacleType::NonStatic;
    // The reference turns empty once the crate is destroyed, which a plain pointer could not show.
    engine::Ref<engine::SceneObject> crateRef = &crate;
    // For a hitter that must be set off first, the start speed is 0: it waits for the body placed
    // behind it. The others run at the crate with 8.
    engine::RigidBody2D& hitter = Mover(c.tag, 0, {c.hitterObstacle == 2 ? 0.0f : 8.0f, 0}, false);
    if (c.hitterObstacle) {
      hitter.Owner().AddComponent<engine::SpriteRenderer>();  // it fades while it flies
      auto& other = hitter.Owner().AddComponent<game::Obstacles>();
      other.type = game::ObstacleType::NonStatic;
      // Set off by the car's body first, it flies on into the crate.
      if (c.hitterObstacle == 2) Mover("Player", -1.5f, {8, 0}, false);
    }
    engine::Vec3 start = crate.GetTransform().position();

    // Solid boxes push each other, so a moved crate proves the contact took place even where the
    // obstacle must not count it as a hit.
    ASSERT_TRUE(FramesUntil([&] { return obstacle.IsHit() || crate.GetTransform().position() != start; }, 60));
    if (!c.fliesOff) {
      Frames(30);
      EXPECT_TRUE(crateRef);
      EXPECT_FALSE(obstacle.IsHit());
      continue;
    }
    ASSERT_TRUE(obstacle.IsHit());
    // One more frame lets the launch reach the body's speed and the fade reach the sprite.
    Frames(1);
    EXPECT_GT(body.Velocity().y, 10);
    EXPECT_LT(sprite.color.a, 1);  // fading
    EXPECT_TRUE(FramesUntil([&] { return !crateRef; }, 60));
  }
}

TEST_F(CourseElementsTest, AJumpRampLiftsTheCarItsJumpHeight) {
  for (const char* fold : {"", "Fold"}) {
    SCOPED_TRACE(fold);
    TearDown();
    SetUp();
    engine::SceneObject& o = Zone("Ramp", 1);
    o.AddComponent<game::JumpRamp>().animFoldAnimation = fold;
    o.SetActive(true);
    TestCar t = CarWithTrigger(0, {6, 0});
    // CarWithTrigger turned gravity off. The jump speed depends on it, so it is set again before
    // the first frame runs.
    t.body->SetGravityScale(2);
    t.car->carData->jumpRampForce = 2.5f;
    // Waiting stops in the frame the ramp has taken hold of the body, before gravity can eat much
    // of the upward speed.
    ASSERT_TRUE(FramesUntil([&] { return o.GetComponent<game::JumpRamp>()->rb.Get() == t.body; }, 30));
    float g = engine::Physics2D::Gravity().y * 2;
    // Reaching height h takes a speed of sqrt(2 * |g| * h). With a gravity of -9.81, g is -19.62
    // and the result is about 9.9. The minus sign makes the root's argument positive.
    EXPECT_NEAR(t.body->Velocity().y, std::sqrt(-2 * g * 2.5f), 0.5f);
    EXPECT_NEAR(t.body->Velocity().x, 6, 0.5f);
  }
}

TEST_F(CourseElementsTest, ASpeedRampPushesTheBackWheelOnlyBelowItsLimit) {
  struct Case {
    float vx;
    bool pushed;
  };
  // A speed of exactly 30 is already at the limit and gets no push.
  const Case cases[] = {{5, true}, {-5, true}, {30, false}, {35, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    TearDown();
    SetUp();
    // The zone spans 20 units to either side, so even the fastest wheel, moving 3.5 units in 6
    // frames, stays inside.
    engine::SceneObject& o = Zone("Booster", 0, {40, 4});
    auto& ramp = o.AddComponent<game::SpeedRamp>();
    ramp.force = 2;
    ramp.forceAngle = 0;
    ramp.maxVelocityForce = 30;
    o.SetActive(true);
    engine::RigidBody2D& wheel = Mover("BackWheel", 0, {c.vx, 0});
    engine::RigidBody2D& front = Mover("FrontWheel", 0, {c.vx, 0});
    float t0 = engine::Time::fixedTime();
    Frames(6);
    // Pushes come per physics step and not per frame, so the steps are counted from the physics
    // clock. Five steps, for example, should add 10, give or take one step.
    int steps = static_cast<int>(std::lround((engine::Time::fixedTime() - t0) / engine::Time::fixedDeltaTime()));
    float gained = wheel.Velocity().x - c.vx;
    EXPECT_NEAR(gained, c.pushed ? 2.0f * steps : 0, 2.1f);  // 2 per step of contact (the first may be missed)
    EXPECT_EQ(gained > 1, c.pushed);
    EXPECT_EQ(front.Velocity().x, c.vx);  // only back wheels
    // The ramp holds on to the wheel even when it is too fast to be pushed, and the front wheel
    // does not take its place.
    EXPECT_EQ(ramp.rb.Get(), &wheel);
  }
}

TEST_F(CourseElementsTest, ASpeedBreakRampKicksTheCarAlongItsOwnAxis) {
  engine::SceneObject& o = Zone("Kick", 1);
  o.AddComponent<game::SpeedBreakRamp>();
  o.SetActive(true);
  TestCar t = CarWithTrigger(0, {2, 0});
  t.car->carData->speedBreakRampForce = 5;
  // Only the body is turned; its speed still points along x. The kick of 5 therefore adds about
  // 4.33 to x and 2.5 to y, giving roughly 6.33 and 2.5.
  t.body->SetRotation(30);
  ASSERT_TRUE(FramesUntil([&] { return o.GetComponent<game::SpeedBreakRamp>()->rb.Get() == t.body; }, 30));
  engine::Vec2 v = t.body->Velocity();
  EXPECT_NEAR(v.x, 2 + 5 * std::cos(30 * engine::DEG2RAD), 0.5f);
  EXPECT_NEAR(v.y, 5 * std::sin(30 * engine::DEG2RAD), 0.5f);
}

TEST_F(CourseElementsTest, ABumpStripAnnouncesEveryStepOfAWheelsContactAndPressesItDown) {
  // Half a second of a pull of 50 moves the wheel some 6 units down, so the zone is tall enough to
  // keep it in contact throughout.
  engine::SceneObject& o = Zone("Bumps", 0, {40, 40});
  auto& strip = o.AddComponent<game::Rumbler>();
  strip.downForce = 50;
  strip.reverseForce = 7;
  o.SetActive(true);
  std::vector<std::pair<std::string, float>> heard;
  int token = game::Rumbler::OnSpeedBreaker.Add([&](const std::string& tag, float f) { heard.emplace_back(tag, f); });
  engine::Physics2D::SetGravity({0, 0});  // only the strip pulls the wheel down
  engine::RigidBody2D& wheel = Mover("FrontWheel", 0, {1, 0});
  wheel.SetGravityScale(1);
  Mover("Player", 0, {1, 0});  // not a wheel
  float t0 = engine::Time::fixedTime();
  Frames(30);
  int steps = static_cast<int>(std::lround((engine::Time::fixedTime() - t0) / engine::Time::fixedDeltaTime()));
  // One call per physics step, with one step of slack at the start. Calls for the body as well
  // would roughly double the count.
  EXPECT_NEAR(static_cast<int>(heard.size()), steps, 1);
  ASSERT_FALSE(heard.empty());
  // Listeners get the wheel's tag and the strip's reverseForce, not its downForce.
  EXPECT_EQ(heard.front(), (std::pair<std::string, float>{"FrontWheel", 7}));
  EXPECT_LT(wheel.Velocity().y, -5);  // pressed down (a mass of 1 pulled with 50)
  // The event is static and outlives the test, while the handler writes into a local vector, so it
  // has to be taken off before that vector is gone.
  game::Rumbler::OnSpeedBreaker.Remove(token);
}

}  // namespace
}  // namespace driving_test
