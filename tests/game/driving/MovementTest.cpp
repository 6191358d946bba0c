// The second drive and the physics handlers: CarMovement on its own car set-up (each wheel joint on its
// tyre, connected to the body), the slope and cruise forces steered from the ray below the car, and the
// tyres' road contact.
#include <optional>

#include "engine/core/Time.h"
#include "engine/physics/ConstantForce2D.h"
#include "game/driving/CarBreakHandler.h"
#include "game/driving/CarConstantForceHandler.h"
#include "game/driving/CarGroundCheck.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class MovementTest : public DrivingTest {
 protected:
  struct TyreCar {
    engine::SceneObject* body = nullptr;
    engine::RigidBody2D* rb = nullptr;
    engine::WheelJoint2D* front = nullptr;
    engine::WheelJoint2D* back = nullptr;
    game::CarMovement* movement = nullptr;
    // The drive holds this same object, so a test can still change a value after MakeTyreCar, as
    // the one that sets topSpeed to 0 does.
    std::shared_ptr<game::CarData> data = std::make_shared<game::CarData>();
  };
  // Body and tyres side by side at the root; each tyre carries its joint to the body.
  TyreCar MakeTyreCar(engine::Vec2 at) {
    TyreCar t;
    t.data->topSpeed = -900;  // degrees per second; negative drives forwards
    t.data->topSpeedTimeReach = 2;
    t.data->maxMotorTorque = 60;
    t.data->breakTorque = 250;
    t.body = &engine::SceneObject::Create("Body");
    // The body stays inactive until the data, the rigid body and the tyres are assigned, so that
    // CarMovement does not wake without them.
    t.body->SetActive(false);
    t.body->GetTransform().SetPosition(at);
    t.rb = &t.body->AddComponent<engine::RigidBody2D>();
    t.rb->SetMass(2);
    t.body->AddComponent<engine::BoxCollider2D>().SetSize({3.6f, 1.2f});
    auto tyre = [&](const char* name, float x) {
      engine::SceneObject& o = engine::SceneObject::Create(name);
      o.tag = name;
      // Tyre centres sit 0.8 below the body and have a radius of 0.45. With the body at 1.3 their
      // lowest point is 1.3 - 0.8 - 0.45 = 0.05 above a road at 0, so the car settles instead of
      // dropping hard.
      o.GetTransform().SetPosition({at.x + x, at.y - 0.8f});
      auto& rb = o.AddComponent<engine::RigidBody2D>();
      rb.SetMass(0.5f);
      auto& c = o.AddComponent<engine::CircleCollider2D>();
      c.SetRadius(0.45f);
      c.SetFriction(1.2f);
      o.AddComponent<game::CarGroundCheck>();
      auto& joint = o.AddComponent<engine::WheelJoint2D>();
      joint.SetConnectedBody(t.rb);
      return &joint;
    };
    t.back = tyre("BackWheel", -1);
    t.front = tyre("FrontWheel", 1);
    t.movement = &t.body->AddComponent<game::CarMovement>();
    t.movement->cardata = t.data;
    t.movement->carbody = t.rb;
    // The front joint goes first although the back tyre is made first. Swapped, the brake would
    // hold the wrong tyre.
    t.movement->SetTyres(t.front, t.back);
    t.body->SetActive(true);
    return t;
  }
  // The joint is a component of the tyre, so its attached body is the tyre's; the car's body is
  // the connected one.
  static engine::RigidBody2D& Tyre(engine::WheelJoint2D* joint) { return *joint->AttachedRigidbody(); }
  // Physics runs 50 steps a second against 60 frames, so some frames hold no step. Waiting for
  // fixedTime to move gives exactly one step, which the ramp checks need; counting frames would
  // not.
  void Step() {
    float t = engine::Time::fixedTime();
    FramesUntil([t] { return engine::Time::fixedTime() > t; }, 10);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
};

TEST_F(MovementTest, ACarOnItsTyresJointsStandsUprightAndDrivesForwardsOnGas) {
  Road({{-50, 0}, {200, 0}});
  TyreCar t = MakeTyreCar({0, 1.3f});
  // Three seconds for the car to settle on its joints before its pose is checked. DeltaAngle keeps
  // a tilt of 359 degrees from counting as far from 0.
  Frames(180);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, t.rb->Rotation()), 0, 3);
  EXPECT_NEAR(t.rb->Position().x, 0, 0.2);
  ASSERT_TRUE(t.movement->FrontGroundCheck() && t.movement->BackGroundCheck());
  EXPECT_TRUE(t.movement->BackGroundCheck()->onRoad);
  game::CarMovement::OnAccelerateButtonPressed.Invoke(1);
  Frames(120);
  EXPECT_GT(t.rb->Position().x, 3);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, t.rb->Rotation()), 0, 10);
  EXPECT_NEAR(t.movement->velocityMagnitude, t.rb->Velocity().Length(), 0.2);
}

// Acceleration() is the time on the gas in seconds, limited to the range from 0 to
// topSpeedTimeReach, and the motor speed is the matching share of topSpeed.
TEST_F(MovementTest, HeldGasRampsBothTyreMotorsUpToTheTopSpeedOverItsTime) {
  Road({{-50, 0}, {200, 0}});
  TyreCar t = MakeTyreCar({0, 1.3f});
  t.data->dragValueOnAcceleration = 0.05f;
  Frames(30);
  t.movement->accelerateDir = 1;
  Steps(50);  // one second
  EXPECT_NEAR(t.movement->Acceleration(), 1.0f, 1e-3);
  for (auto* tyre : {t.front, t.back}) {
    EXPECT_TRUE(tyre->UseMotor());
    EXPECT_NEAR(tyre->Motor().motorSpeed, -450, 0.5);  // half of the top speed after half the time
    EXPECT_EQ(tyre->Motor().maxMotorTorque, 60);
    EXPECT_EQ(Tyre(tyre).LinearDrag(), 0.05f);
  }
  // Another 100 steps would bring the time to 3 seconds, but it is clamped to 2. The clamped value
  // can be compared exactly, while the sums of many small steps elsewhere need a tolerance.
  Steps(100);
  EXPECT_EQ(t.movement->Acceleration(), 2);  // held at the time to top speed
  EXPECT_NEAR(t.back->Motor().motorSpeed, -900, 1e-3);

  // A short release lowers the time by as long as it lasted; the motors go off meanwhile.
  t.movement->accelerateDir = 0;
  // 25 steps are half a second, so 2 falls to 1.5.
  Steps(25);
  EXPECT_NEAR(t.movement->Acceleration(), 1.5f, 1e-3);
  EXPECT_FALSE(t.front->UseMotor());
  EXPECT_FALSE(t.back->UseMotor());
  EXPECT_EQ(Tyre(t.front).LinearDrag(), t.data->dragValueOnNoAcceleration);
  // Two seconds is longer than the 1.5 left, so the lower clamp is reached.
  Steps(100);
  EXPECT_EQ(t.movement->Acceleration(), 0);  // not below 0
}

// Unlike a release, which runs the time down gradually, the brake clears the 1.2 seconds built up
// here in a single step, so the next gas starts from a standstill ramp.
TEST_F(MovementTest, TheBrakeHoldsTheCarByTheFrontTyreAndStartsTheRampAgain) {
  Road({{-50, 0}, {200, 0}});
  TyreCar t = MakeTyreCar({0, 1.3f});
  Frames(30);
  t.movement->accelerateDir = 1;
  Steps(60);
  t.movement->accelerateDir = -1;
  Step();
  EXPECT_EQ(t.movement->Acceleration(), 0);
  EXPECT_FALSE(t.back->UseMotor());
  // A motor that is on with a target speed of 0 works as a brake: it resists turning with up to
  // breakTorque, here 250. The back motor is switched off so that it does not drive against it.
  EXPECT_TRUE(t.front->UseMotor());
  EXPECT_EQ(t.front->Motor().motorSpeed, 0);
  EXPECT_EQ(t.front->Motor().maxMotorTorque, 250);
  EXPECT_EQ(Tyre(t.back).LinearDrag(), 50);
  EXPECT_EQ(Tyre(t.front).LinearDrag(), 50);
  Frames(120);
  EXPECT_LT(t.rb->Velocity().Length(), 0.1f);
}

// With topSpeed 0 the ramp still runs, but any share of 0 is 0. The motor being on shows that the
// gas branch was taken and not skipped.
TEST_F(MovementTest, WithoutATopSpeedTheGasLeavesTheMotorsStill) {
  Road({{-50, 0}, {200, 0}});
  TyreCar t = MakeTyreCar({0, 1.3f});
  t.data->topSpeed = 0;
  Frames(30);
  t.movement->accelerateDir = 1;
  Steps(40);
  EXPECT_EQ(t.back->Motor().motorSpeed, 0);
  EXPECT_TRUE(t.back->UseMotor());
}

TEST_F(MovementTest, ThePedalEventsSetTheDirectionAndTheReleaseClearsIt) {
  TyreCar t = MakeTyreCar({0, 5});
  game::CarMovement::OnAccelerateButtonPressed.Invoke(-1);
  EXPECT_EQ(t.movement->accelerateDir, -1);
  game::CarMovement::OnAccelerateButtonReleased.Invoke(-1);
  EXPECT_EQ(t.movement->accelerateDir, 0);
  t.body->SetActive(false);  // a disabled drive no longer listens
  game::CarMovement::OnAccelerateButtonPressed.Invoke(1);
  EXPECT_EQ(t.movement->accelerateDir, 0);
}

// Reads the body's tilt in every physics step, after the drive has had its step.
class TiltProbe : public engine::Behaviour {
 public:
  // Starts outside the 0 to 360 range, so a probe that never ran matches none of the expected
  // angles.
  float seen = -1;
  void OnPhysicsStep() override { seen = engine::Mathf::WrapAngle360(GetTransform().eulerAngles().z); }
};

// Angles are read as 0 to 360, so 320 means 40 degrees the other way and is allowed, while 300
// means 60 and is brought back to 310. On the roller coaster 60 is left alone.
TEST_F(MovementTest, TheTiltLimitIsAFixedFiftyDegreesEitherWay) {
  struct Case {
    float tilt;
    float after;
    bool rollerCoaster;
  };
  const Case cases[] = {{60, 50, false}, {320, 320, false}, {300, 310, false}, {40, 40, false}, {60, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    TearDown();
    SetUp();
    engine::SceneObject& body = engine::SceneObject::Create("Body");
    auto& rb = body.AddComponent<engine::RigidBody2D>();
    rb.SetGravityScale(0);
    body.AddComponent<engine::BoxCollider2D>();
    auto& movement = body.AddComponent<game::CarMovement>();
    movement.carbody = &rb;
    movement.cardata = std::make_shared<game::CarData>();
    // Added after CarMovement so that its step comes second; reading first, it would see 60 where
    // the drive then corrects to 50.
    auto& probe = body.AddComponent<TiltProbe>();
    if (c.rollerCoaster)
      engine::SceneObject::Create("Level").AddComponent<game::LevelManager>().ChangeGameState(
          game::GameState::ROLLERCOASTER);
    body.GetTransform().SetEulerAngles({0, 0, c.tilt});
    Step();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(c.after, probe.seen), 0, 1e-3);
    // Gravity is off and nothing touches the body, so any spin comes from the drive, which must
    // push exactly when it corrects the angle.
    bool pushed = std::fabs(rb.AngularVelocity()) > 1e-3f;
    EXPECT_EQ(pushed, c.after != c.tilt);
  }
}

// A body over flat road, turned by `tilt` degrees, so that the ray below meets the ground at that angle.
class SlopeForceTest : public DrivingTest {
 protected:
  // Returns the body inactive: the caller adds and sets up its handler, then activates it. Without
  // gravity it hangs at its height and keeps its tilt. The rb and force members point to the
  // latest body made, so call this again after each TearDown.
  engine::SceneObject& Body(float tilt, engine::Vec2 at = {0, 3}) {
    engine::SceneObject& o = engine::SceneObject::Create("Body");
    o.SetActive(false);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetEulerAngles({0, 0, tilt});
    rb = &o.AddComponent<engine::RigidBody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(2);
    force = &o.AddComponent<engine::ConstantForce2D>();
    return o;
  }
  void Step() {
    float t = engine::Time::fixedTime();
    FramesUntil([t] { return engine::Time::fixedTime() > t; }, 10);
  }
  engine::RigidBody2D* rb = nullptr;
  engine::ConstantForce2D* force = nullptr;
};

// Tilting the body stands in for tilting the road, as the angle between the two is what counts.
// Both signs push at 15 degrees, and 10 is not yet enough.
TEST_F(SlopeForceTest, TheBrakeHandlerPushesOnlyOnGroundSteeperThanItsAngle) {
  struct Case {
    float tilt;
    bool pushes;
  };
  const Case cases[] = {{15, true}, {-15, true}, {10, false}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    TearDown();
    SetUp();
    Road({{-50, 0}, {50, 0}});
    engine::SceneObject& o = Body(c.tilt);
    auto& handler = o.AddComponent<game::CarBreakHandler>();
    handler.layer = engine::Layers::GetMask({"ROAD"});
    handler.relVectorForce = {30, 0};
    // A value that is neither the push nor zero shows that the handler writes in both cases: it
    // clears the force on gentle ground instead of leaving it.
    force->SetRelativeForce({1, 1});
    o.SetActive(true);
    Step();
    EXPECT_EQ(force->RelativeForce(), (c.pushes ? engine::Vec2{30, 0} : engine::Vec2{}));
  }
  // Over a gap the force set last stays.
  TearDown();
  SetUp();
  engine::SceneObject& o = Body(20);
  auto& handler = o.AddComponent<game::CarBreakHandler>();
  handler.layer = engine::Layers::GetMask({"ROAD"});
  force->SetRelativeForce({7, 0});
  o.SetActive(true);
  Step();
  EXPECT_EQ(force->RelativeForce(), (engine::Vec2{7, 0}));
}

TEST_F(SlopeForceTest, TheCruiseForceActsOnlyWithGasOnFlatGroundBelowTheSpeedClamp) {
  struct Case {
    const char* name;
    int pedal;
    bool ground;
    float tilt;
    float vx;
    engine::Vec2 expected;  // {-1, -1}: the force set before stays
  };
  // The cruise force is the mass times xConstantVelocity, 2 * 3 = 6, along the body's own x axis.
  const engine::Vec2 KEPT{-1, -1}, CRUISE{2 * 3.0f, 0};
  // Both limits are exclusive: a tilt of exactly 5 or a speed of exactly 30 already gives no
  // force. Over a gap, gas keeps the last force, whereas a released pedal clears it with or
  // without ground.
  const Case cases[] = {
      {"gas on flat ground", 1, true, 0, 0, CRUISE},
      {"gas at the slope limit", 1, true, 5, 0, {}},
      {"gas at the speed clamp", 1, true, 0, 30, {}},
      {"gas over a gap", 1, false, 0, 0, KEPT},
      {"released over ground", 0, true, 0, 0, {}},
      {"released over a gap", 0, false, 0, 0, {}},
      {"brake", -1, true, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.ground) Road({{-50, 0}, {50, 0}});
    engine::SceneObject& root = engine::SceneObject::Create("Car");
    root.SetActive(false);
    auto& car = root.AddComponent<game::Car>();
    car.carData = std::make_shared<game::CarData>();
    car.carData->xConstantVelocity = 3;
    car.carData->clampConstantVelocity = 30;
    engine::SceneObject& o = Body(c.tilt);
    // The handler's speed values come from the Car above it, so the body has to be its child
    // before either is activated.
    o.SetParent(&root);
    auto& handler = o.AddComponent<game::CarConstantForceHandler>();
    handler.layer = engine::Layers::GetMask({"ROAD"});
    root.SetActive(true);
    o.SetActive(true);
    // Set after activation, so that nothing done on waking can replace the starting force or speed
    // before the one step measured.
    force->SetRelativeForce({-1, -1});
    rb->SetVelocity({c.vx, 0});
    // No pedal receiver exists here; the handler reads the static value directly, and each case
    // sets its own.
    game::InputController::CurrentInputValue = c.pedal;
    Step();
    EXPECT_EQ(force->RelativeForce(), c.expected);
  }
}

TEST_F(SlopeForceTest, SpeedBreakersSlowTheCarOnlyWhileItGoesForwardsFast) {
  struct Case {
    float vx;
    bool slowed;
  };
  for (Case c : {Case{8, true}, Case{5, false}, Case{-8, false}}) {
    SCOPED_TRACE(c.vx);
    TearDown();
    SetUp();
    engine::SceneObject& o = Body(0);
    o.AddComponent<game::CarConstantForceHandler>();
    o.SetActive(true);
    rb->SetVelocity({c.vx, 0});
    game::Rumbler::OnSpeedBreaker.Invoke("BackWheel", 10);  // a mass of 2 pulled back with 20
    Step();
    float lost = c.vx - rb->Velocity().x;
    // One step of 0.02 seconds with 20 against a mass of 2 takes off 20 / 2 * 0.02 = 0.2, so 8
    // becomes 7.8. At 5, or going backwards, the speed must not change.
    EXPECT_NEAR(lost, c.slowed ? 10 * engine::Time::fixedDeltaTime() : 0, 1e-4);
  }
}

// The same landing is played with and without the tag, so contact alone must not count as road.
TEST_F(MovementTest, ATyresRoadContactFollowsTheRoadTag) {
  struct Case {
    const char* tag;
    bool onRoad;
  };
  for (Case c : {Case{"ROAD", true}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    TearDown();
    SetUp();
    Road({{-50, 0}, {50, 0}}).tag = c.tag;
    engine::SceneObject& tyre = engine::SceneObject::Create("Tyre");
    tyre.GetTransform().SetPosition({0, 1});
    tyre.AddComponent<engine::RigidBody2D>();
    tyre.AddComponent<engine::CircleCollider2D>();
    auto& check = tyre.AddComponent<game::CarGroundCheck>();
    Frames(60);
    EXPECT_EQ(check.onRoad, c.onRoad);
    // Half a second at 20 upwards carries the tyre well clear, which must clear the flag again
    // after a real contact.
    tyre.GetComponent<engine::RigidBody2D>()->SetVelocity({0, 20});
    Frames(30);
    EXPECT_FALSE(check.onRoad);
  }
}

}  // namespace
}  // namespace driving_test
