// The car and its controller: the data a car model brings, the placing at the start, the motor, the
// ground ray, the tilt limit, the pedal operations, the engine pitch and the dust.
#include <cmath>
#include <functional>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "game/driving/LapPoint.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

// Runs a check in every physics step, after the behaviours added before it.
class StepProbe : public engine::Behaviour {
 public:
  std::function<void()> check;
  // Counted before the check runs, so a check sees the number of its own step.
  int steps = 0;
  void OnPhysicsStep() override {
    ++steps;
    if (check) check();
  }
};

class CarControllerTest : public DrivingTest {
 protected:
  // Physics steps until n more have run.
  void Steps(StepProbe& probe, int n) {
    // Frames and physics steps do not run one to one, so this waits on the probe's count rather
    // than on a number of frames. The bound, 210 frames for 50 steps, ends the wait if the steps
    // stop coming.
    int until = probe.steps + n;
    FramesUntil([&] { return probe.steps >= until; }, n * 4 + 10);
  }
};

TEST_F(CarControllerTest, TheCarModelsDataReachesTheControllerOnWake) {
  // Every value differs from the others, so two fields swapped on the way to the controller would
  // show.
  auto data = std::make_shared<game::CarData>();
  data->motorPower = 1234;
  data->maxSpeed = 56;
  data->rotateForce = 7;
  data->dragValueOnAcceleration = 0.25f;
  data->breakDrag = 42;
  data->dragValueOnNoAcceleration = 0.75f;
  data->maxClampRotation = 28;
  TestCar t = MakeCar({0, 5}, data);
  t.Wake();
  game::CarController& c = *t.controller;
  EXPECT_EQ(t.car->Controller(), &c);
  EXPECT_EQ(c.motorPower, 1234);
  EXPECT_EQ(c.maxSpeed, 56);
  EXPECT_EQ(c.RotateForce, 7);
  EXPECT_EQ(c.linearDragOnAcceleration, 0.25f);
  EXPECT_EQ(c.linearDragOnBrake, 42);
  EXPECT_EQ(c.linearDragOnGasBrakeRelease, 0.75f);
  EXPECT_EQ(c.maxClampRotation, 28);
  // The order is fixed: index 0 is the front wheel, index 1 the back wheel.
  EXPECT_EQ(t.car->WheelTransforms()[0].Get(), &t.front->GetTransform());
  EXPECT_EQ(t.car->WheelTransforms()[1].Get(), &t.back->GetTransform());
  Frames(1);
  // powerTemp keeps the full power while driving, since motorPower itself drops to 0 above the top
  // speed. It is taken on the controller's first frame, so a wake that came later would leave it
  // with the value from before the data arrived.
  EXPECT_EQ(c.powerTemp, 1234);  // the controller's first frame comes after the car's wake
}

TEST_F(CarControllerTest, OnLoadGameTheCarIsPlacedAtTheStartAndHandedToTheChild) {
  engine::SceneObject& levelObject = engine::SceneObject::Create("Level");
  auto& level = levelObject.AddComponent<game::LevelManager>();
  engine::SceneObject& start = engine::SceneObject::Create("Start", &levelObject);
  // Inactive while it is being put together, so that the marker wakes with its spawn point already
  // set.
  start.SetActive(false);
  auto& marker = start.AddComponent<game::LapPoint>();
  engine::SceneObject& spawn = engine::SceneObject::Create("Spawn", &start);
  spawn.GetTransform().SetPosition({30, 2});
  marker.carSpawnPos = &spawn.GetTransform();
  start.SetActive(true);
  level.StartRoutine(level.OnSceneLoaded(nullptr));  // finds the start marker, then announces LOADGAME
  // This first LOADGAME passes before there is a car. The car built below is placed by the second
  // one, which the test sends itself.
  ASSERT_TRUE(LoadsUntil([] { return game::LevelManager::GameState() == game::GameState::LOADGAME; }));

  Road({{-100, 0}, {100, 0}});
  TestCar t = MakeCar({0, 1.3f});
  std::string error;
  t.engineSound->clip = std::dynamic_pointer_cast<engine::AudioClip>(
      engine::AssetStore::Get().LoadNow("driving/sound/engine_loop.wav", error));
  ASSERT_TRUE(t.engineSound->clip) << error;
  auto& group = t.root->AddComponent<engine::SortingGroup>();
  t.Wake();
  Frames(30);
  EXPECT_FALSE(t.engineSound->IsPlaying());
  // Wherever the drive took the body and wheels, they go back to their places on the car.
  t.body->GetTransform().SetLocalPosition({3, 1});
  t.body->SetVelocity({8, 0});
  t.back->GetTransform().SetLocalPosition({-1, 0.5f});

  for (game::GameState ignored : {game::GameState::CARDRIVE, game::GameState::MINIGAME}) {
    level.ChangeGameState(ignored);
    // The root is what the placing moves, so it still stands at its first x after a state that the
    // car ignores.
    EXPECT_EQ(t.root->GetTransform().position().x, 0);
  }
  level.ChangeGameState(game::GameState::NONE);
  // Cleared after the change to NONE, so that the lines compared below come from the LOADGAME
  // change alone.
  log.Clear();
  level.ChangeGameState(game::GameState::LOADGAME);
  EXPECT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);  // announced inside the broadcast
  // The LOADGAME line comes first because it is written before the listeners run, and one of them
  // announces CARDRIVE. The outer change must not set the state again once they return, or the
  // level would fall back to LOADGAME.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Broadcast Game State LOADGAME", "Broadcast Game State CARDRIVE"}));
  EXPECT_EQ(t.root->GetTransform().position(), (engine::Vec3{30, 2, 0}));
  EXPECT_EQ(t.body->GetTransform().localPosition(), engine::Vec3{});
  EXPECT_EQ(t.back->GetTransform().localPosition(), engine::Vec3{});
  // The speed of 8 given above has to go as well, or the car would leave the start already
  // rolling.
  EXPECT_EQ(t.body->Velocity(), engine::Vec2{});
  EXPECT_TRUE(t.engineSound->IsPlaying());  // the engine starts
  EXPECT_EQ(group.sortingOrder, game::Car::LEVEL_SORTING_ORDER);
}

TEST_F(CarControllerTest, TheGroundRayFindsRoadCloseBelowAndAMissCountsAsGrounded) {
  struct Case {
    const char* name;
    float roadBelow;  // 0: no road
    bool grounded;
  };
  const Case cases[] = {{"road close below", 1.5f, true}, {"road far below", 5, false}, {"no road at all", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture was set up before the test body began, so each case first takes that scene down
    // and then builds a fresh one. Otherwise the road of an earlier case would lie under the later
    // ones.
    TearDown();
    SetUp();
    // With the body at height 20, a distance of 1.5 puts the road at 18.5 and a distance of 5 puts
    // it at 15.
    if (c.roadBelow > 0) Road({{-50, 20 - c.roadBelow}, {50, 20 - c.roadBelow}});
    engine::SceneObject& o = engine::SceneObject::Create("Body");
    o.GetTransform().SetPosition({0, 20});
    o.AddComponent<engine::RigidBody2D>().SetGravityScale(0);
    auto& controller = o.AddComponent<game::CarController>();
    // Starts at the opposite of the expected answer, so a controller that never wrote the flag
    // would fail.
    controller.IsGrounded = !c.grounded;
    Frames(3);
    EXPECT_EQ(controller.IsGrounded, c.grounded);
  }
}

TEST_F(CarControllerTest, TheTiltLimitSetsTheBodyBackAndPushesItTheOtherWay) {
  struct Case {
    float tilt;
    float after;     // the rotation the step left for the world to simulate
    int torqueSign;  // sign of the angular velocity the push gave
    bool rollerCoaster;
  };
  // Rotations are in degrees from 0 to 360 and the limit is 35 either way. Nose up, 36 is set back
  // to 35; nose down, the limit is 360 - 35 = 325, so 324 is set to 325. The push turns against
  // the tilt: negative for nose up, positive for nose down.
  const Case cases[] = {
      {36, 35, -1, false},                       // nose up past the limit
      {34, 34, 0, false},                        // within it
      {324, 325, +1, false},                     // nose down past the limit
      {326, 326, 0, false},  {60, 60, 0, true},  // a roller coaster lets the car turn freely
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    TearDown();
    SetUp();
    engine::SceneObject& o = engine::SceneObject::Create("Body");
    auto& body = o.AddComponent<engine::RigidBody2D>();
    body.SetGravityScale(0);
    o.AddComponent<engine::BoxCollider2D>();
    auto& controller = o.AddComponent<game::CarController>();
    // Added after the controller, so in the same step it reads the rotation and spin the
    // controller has just set, before the simulation turns the body further.
    auto& probe = o.AddComponent<StepProbe>();
    // The starting -1 matches no expected rotation, so a probe that never ran cannot pass.
    float seen = -1, spin = 0;
    probe.check = [&] {
      seen = body.Rotation();
      spin = body.AngularVelocity();
    };
    if (c.rollerCoaster) {
      engine::SceneObject& levelObject = engine::SceneObject::Create("Level");
      levelObject.AddComponent<game::LevelManager>().ChangeGameState(game::GameState::ROLLERCOASTER);
    }
    Frames(1);
    body.SetRotation(c.tilt);
    // Starting from rest, any spin the probe sees comes from the controller's push.
    body.SetAngularVelocity(0);
    Steps(probe, 1);
    EXPECT_NEAR(seen, c.after, 1e-3);
    // Turns the spin into -1, 0 or +1, with a small dead zone so that rounding noise counts as 0.
    EXPECT_EQ((spin > 1e-3f) - (spin < -1e-3f), c.torqueSign);
    (void)controller;
  }
}

// Starts each test with a whole car standing on a long flat road. The probe sits on the body,
// added after the controller, so that Steps counts steps the controller has already handled.
class CarOnTheRoadTest : public CarControllerTest {
 protected:
  void SetUp() override {
    CarControllerTest::SetUp();
    Road({{-200, 0}, {400, 0}});
    t = MakeCar({0, 1.3f});
    t.controller->maxSpeed = 1000;
    t.Wake();
    probe = &t.body->Owner().AddComponent<StepProbe>();
    Frames(40);  // on its wheels, grounded
  }
  float Motor() const { return t.controller->BackWheelMotor().motorSpeed; }
  TestCar t;
  StepProbe* probe = nullptr;
};

TEST_F(CarOnTheRoadTest, GasSpinsTheMotorUpTowardsTheMotorPowerAndReleasingLetsItRunDown) {
  game::CarController& c = *t.controller;
  ASSERT_TRUE(c.IsGrounded);
  c.Acceleration();
  Steps(*probe, 50);
  const float f = game::CarController::MOTOR_RATE * engine::Time::fixedDeltaTime();
  // Each step closes the fraction f of the gap to -powerTemp, so after n steps the part (1 - f)^n
  // of the gap is left. Were f 0.02, 50 steps would leave 0.98^50, about 0.36, and the motor would
  // have reached 64 % of its goal.
  EXPECT_NEAR(Motor(), -c.powerTemp * (1 - std::pow(1 - f, 50)), 1.0f);  // negative: forwards
  EXPECT_GT(t.body->Velocity().x, 1);

  float before = Motor();
  c.GasBrakeRelease();
  Steps(*probe, 25);
  const float d = c.decelerationSpeed * engine::Time::fixedDeltaTime();
  // Without gas each step takes the fraction d off the motor speed, so it shrinks by the factor 1
  // - d per step and fades towards 0 without changing sign.
  EXPECT_NEAR(Motor(), before * std::pow(1 - d, 25), 1.0f);

  // Above the top speed the motor heads for 0 although the gas is held.
  c.Acceleration();
  Steps(*probe, 25);
  before = Motor();
  // Well below the car's present speed, so the limit takes hold in the next steps.
  c.maxSpeed = 0.5f;
  Steps(*probe, 10);
  // Forward speeds are negative, so a greater value means a slower motor.
  EXPECT_GT(Motor(), before);
  EXPECT_EQ(c.motorPower, 0);
}

TEST_F(CarOnTheRoadTest, InTheAirTheMotorKeepsItsSpeed) {
  game::CarController& c = *t.controller;
  c.Acceleration();
  Steps(*probe, 30);
  // All three bodies rise by the same amount, so the car keeps its shape, and without gravity it
  // stays up there. The road must still lie below: a ray that finds nothing at all counts as
  // grounded.
  for (auto* b : {t.body, t.back, t.front}) {
    b->GetTransform().Translate({0, 30});
    b->SetGravityScale(0);
  }
  Frames(3);
  ASSERT_FALSE(c.IsGrounded);
  float held = Motor();
  Steps(*probe, 20);
  // Compared exactly, because in the air the motor speed is not touched at all, neither by the gas
  // here nor by the release below.
  EXPECT_EQ(Motor(), held);
  c.GasBrakeRelease();
  Steps(*probe, 20);
  EXPECT_EQ(Motor(), held);
}

TEST_F(CarOnTheRoadTest, ThePedalsSetTheWheelsDragAndThePedalState) {
  game::CarController& c = *t.controller;
  c.linearDragOnAcceleration = 0.1f;
  c.linearDragOnBrake = 50;
  c.linearDragOnGasBrakeRelease = 0.5f;
  struct Case {
    void (game::CarController::*pedal)();
    float drag;
    float state;
  };
  const Case cases[] = {{&game::CarController::Acceleration, 0.1f, 1},
                        {&game::CarController::Brake, 50, -1},
                        {&game::CarController::GasBrakeRelease, 0.5f, 0}};
  for (const Case& k : cases) {
    (c.*k.pedal)();
    // No frame runs after the pedal call, so the pedal itself must write the state and the drag of
    // both wheels.
    EXPECT_EQ(c.HoriTemp, k.state);
    EXPECT_EQ(t.front->LinearDrag(), k.drag);
    EXPECT_EQ(t.back->LinearDrag(), k.drag);
  }
}

TEST_F(CarOnTheRoadTest, BrakingMakesTheSpeedNegativeWhileTheCarStillRollsForwards) {
  game::CarController& c = *t.controller;
  c.Acceleration();
  Frames(60);
  ASSERT_GT(c.speed, 1);
  c.Brake();
  Frames(1);
  EXPECT_GT(t.body->Velocity().x, 0);
  EXPECT_LT(c.speed, 0);
  // While braking, speed is the length of the body's velocity with a minus sign. The sign tells of
  // the pedal, not of the direction of travel.
  EXPECT_NEAR(c.speed, -t.body->Velocity().Length(), 1e-4);
}

TEST_F(CarOnTheRoadTest, TheEnginePitchRisesOnGasAndFallsOnBrake) {
  game::CarController& c = *t.controller;
  c.Acceleration();
  // Two seconds at 60 frames a second, enough for the pitch to reach its upper end. The braking
  // below gets the same time to bring it to the lower end.
  Frames(120);
  EXPECT_NEAR(t.engineSound->Pitch(), c.maxP, 0.01);
  c.Brake();
  Frames(120);
  EXPECT_NEAR(t.engineSound->Pitch(), c.minP, 0.01);
}

TEST_F(CarOnTheRoadTest, DustShowsWhileTheWheelSpinsUpSlowlyOnTheRoad) {
  game::CarController& c = *t.controller;
  // The dust hangs on the car's root, not on the body, so it does not travel with the body by
  // itself: the controller has to carry it to the dust point, which does.
  engine::SceneObject& dustObject = engine::SceneObject::Create("Dust", t.root);
  auto& dust = dustObject.AddComponent<engine::ParticleSystem>();
  engine::SceneObject& point = engine::SceneObject::Create("DustPoint", &t.body->Owner());
  point.GetTransform().SetLocalPosition({-1.3f, -1.1f});
  c.wheelParticle = &dust;
  c.particlePosition = &point.GetTransform();

  c.Acceleration();
  Steps(*probe, 2);
  ASSERT_LT(c.speed, game::CarController::DUST_SPEED);
  EXPECT_TRUE(dust.emissionEnabled);
  // Moved to the dust point before the world stepped on.
  EXPECT_LT(engine::Vec3::Distance(dustObject.GetTransform().position(), point.GetTransform().position()), 0.1f);
  // Released at low speed, the dust stays until the next step with gas.
  c.GasBrakeRelease();
  Steps(*probe, 5);
  EXPECT_TRUE(dust.emissionEnabled);
  c.Acceleration();
  // The margin of 0.5 keeps the speed above the threshold during the one step that follows, in
  // which the controller looks at it and switches the dust off.
  ASSERT_TRUE(FramesUntil([&] { return c.speed > game::CarController::DUST_SPEED + 0.5f; }));
  Steps(*probe, 1);
  EXPECT_FALSE(dust.emissionEnabled);
}

TEST_F(CarOnTheRoadTest, WithoutTheMobileFlagTheKeyboardOverwritesThePedalEveryStep) {
  game::CarController& c = *t.controller;
  c.isMobile = false;
  c.Acceleration();
  Steps(*probe, 1);
  // Acceleration had set 1. One step later the keyboard's reading has replaced it.
  EXPECT_EQ(c.HoriTemp, 0);  // no key held
  Key(engine::Key::Right, true);
  Frames(30);
  EXPECT_GT(c.HoriTemp, 0);
  EXPECT_LT(Motor(), 0);
  // Let go again so that the key is not still held when the test ends.
  Key(engine::Key::Right, false);
}

}  // namespace
}  // namespace driving_test
