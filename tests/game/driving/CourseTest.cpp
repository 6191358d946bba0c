// The cars and the course "Level" as the game ships them: the car carried into the level is the one that
// drives, gas alone takes every car from the start flag over the jump to the finish (with the mini-games
// on the way played through), and the cars keep the promises of their stat bars.
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/ScreenManager.h"
#include "game/driving/Car.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class CourseTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Random::Seed(1);  // the same obstacles at the spawn points on every run
  }
};

struct Drive {
  bool finished = false;
  float seconds = 0;
  float lowestOverPit = 1e9f;
  int miniGames = 0;
};

TEST_F(CourseTest, EveryCarDrivesFromStartToFinishOnGasAlone) {
  const char* cars[] = {"Red", "Blue", "Yellow", "Green"};
  std::map<std::string, Drive> drives;
  for (const char* colour : cars) {
    SCOPED_TRACE(colour);
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn(std::string("driving/cars/") + colour + "Car.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    EXPECT_EQ(engine::Runtime::FindObjectsOfType<game::Car>().size(), 1u);  // no default car beside it
    Drive& d = drives[colour];
    GasDrive drive = DriveOnGas(240 * 60, [&](game::GameState, game::GameState) {
      engine::Vec3 p = car->Controller()->GetTransform().position();
      if (p.x > 186 && p.x < 199) d.lowestOverPit = std::min(d.lowestOverPit, p.y);
    });
    d.finished = drive.finished;
    d.seconds = drive.frames / 60.0f;
    d.miniGames = drive.miniGames;
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.miniGames, 2);
    // Both mini-games, both lifts and the coaster gave the car back, and the held gas drove on each time.
    EXPECT_EQ(drive.handBacks, 5);
    EXPECT_EQ(drive.drivenAtOnce, 5);
    EXPECT_GT(d.lowestOverPit, 0.5f);  // flew over the pit
    EXPECT_TRUE(
        FramesUntil([] { return game::GameOverScreen::Current() && game::GameOverScreen::Current()->IsActive(); }));
  }
  // The yellow racer is the fastest.
  for (const char* colour : {"Red", "Blue", "Green"})
    EXPECT_LT(drives["Yellow"].seconds, drives[colour].seconds) << colour;
}

// A slope steeper than any of the course's: the strong cars (the blue truck, the green jeep) climb it
// from a short run-up, the light ones (the red bubble car, the yellow racer) run out of strength.
TEST_F(CourseTest, OnlyTheStrongCarsClimbASteepSlope) {
  struct Case {
    const char* colour;
    bool climbs;
  };
  const Case cases[] = {{"Blue", true}, {"Green", true}, {"Red", false}, {"Yellow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    TearDown();
    SetUp();
    const float slope = 30 * engine::DEG2RAD;
    Road({{-10, 0}, {20, 0}, {20 + 60 * std::cos(slope), 60 * std::sin(slope)}});
    game::Car* car = CarryIn(std::string("driving/cars/") + c.colour + "Car.json");
    ASSERT_TRUE(car);
    car->GetTransform().SetPosition({12, 1.4f});
    engine::Ref<game::CarController> controller = car->Controller();
    Frames(30);  // settled on its wheels
    controller->Acceleration();
    float highest = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      runtime->Step();
      highest = std::max(highest, controller->GetTransform().position().y);
    }
    // 11 units up is over five car lengths along the slope: no run-up coasts that far.
    EXPECT_EQ(highest > 11, c.climbs) << "highest " << highest;
  }
}

// The pedals as the child uses them: a touch (here the mouse) held on the gas pedal drives, on the brake
// pedal brakes; on a keyboard the arrow keys press the same pedals.
TEST_F(CourseTest, ThePedalsDriveTheCarByTouchAndByKey) {
  ASSERT_TRUE(LoadLevel());
  game::CarController* car = engine::Runtime::FindObjectOfType<game::CarController>();
  ASSERT_NE(car, nullptr);
  Frames(30);  // the driving input has found the car
  auto at = [](const char* name) {
    engine::SceneObject* pedal = engine::Runtime::FindByName(name);
    return pedal ? engine::ScreenLocation::Of(*pedal) : std::nullopt;
  };
  auto mouse = [](engine::InputEvent::Kind kind, engine::Vec2 p) {
    engine::Input::Push({kind, engine::Key::Unknown, p, 0, 0, 1});
  };
  std::optional<engine::Vec2> gas = at("GasPedal"), brake = at("BrakePedal");
  ASSERT_TRUE(gas && brake);
  engine::SceneObject* gasPedal = engine::Runtime::FindByName("GasPedal");
  engine::Vec3 restingScale = gasPedal->GetTransform().localScale();

  mouse(engine::InputEvent::Kind::MouseDown, *gas);
  Frames(90);
  EXPECT_EQ(game::InputController::CurrentInputValue, 1);
  EXPECT_EQ(car->HoriTemp, 1);
  EXPECT_GT(car->carbody->Velocity().x, 2);
  EXPECT_LT(gasPedal->GetTransform().localScale().x, restingScale.x);  // looks pressed
  mouse(engine::InputEvent::Kind::MouseUp, *gas);
  Frames(1);
  EXPECT_EQ(car->HoriTemp, 0);
  EXPECT_EQ(gasPedal->GetTransform().localScale(), restingScale);

  mouse(engine::InputEvent::Kind::MouseDown, *brake);
  Frames(90);
  EXPECT_EQ(game::InputController::CurrentInputValue, -1);
  EXPECT_LT(std::fabs(car->carbody->Velocity().x), 0.5f);
  mouse(engine::InputEvent::Kind::MouseUp, *brake);
  Frames(1);

  struct Case {
    engine::Key key;
    int value;
  };
  for (Case c : {Case{engine::Key::Right, 1}, Case{engine::Key::Left, -1}}) {
    Key(c.key, true);
    Frames(2);
    EXPECT_EQ(game::InputController::CurrentInputValue, c.value);
    EXPECT_EQ(car->HoriTemp, c.value);
    Key(c.key, false);
    Frames(2);
    EXPECT_EQ(game::InputController::CurrentInputValue, 0);
  }
}

// A car can come to rest at the foot of the jump ramp with its back wheel in the corner where the ramp
// meets the road (it climbed a little, stopped and rolled back). The gas must still take it over the
// ramp: a lip at the ramp's foot would hold the driven wheel there for good.
TEST_F(CourseTest, EveryCarGetsOverTheJumpRampFromItsFoot) {
  for (const char* colour : {"Red", "Blue", "Yellow", "Green"}) {
    SCOPED_TRACE(colour);
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn(std::string("driving/cars/") + colour + "Car.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    engine::Ref<game::CarController> controller = car->Controller();
    ASSERT_TRUE(controller && controller->carbody && controller->motorWheel && controller->frontWheel);
    engine::RigidBody2D* bodies[] = {controller->carbody.Get(), controller->motorWheel->ConnectedBody(),
                                     controller->frontWheel->ConnectedBody()};
    for (engine::RigidBody2D* body : bodies) ASSERT_NE(body, nullptr);
    // Where the red car was found resting: body tilted up the ramp, back wheel against its foot.
    float tilt = 21.3f * engine::DEG2RAD;
    engine::Vec2 back{175.871f, 0.46f};
    engine::Vec2 along{std::cos(tilt), std::sin(tilt)};
    engine::Vec2 wheelOffset = bodies[2]->Position() - bodies[1]->Position();
    float wheelBase = wheelOffset.Length();
    engine::Vec2 bodyOffset = bodies[0]->Position() - bodies[1]->Position();
    float bodyAlong = bodyOffset.x, bodyUp = bodyOffset.y;
    engine::Vec2 up{-along.y, along.x};
    bodies[1]->SetPosition(back);
    bodies[2]->SetPosition(back + along * wheelBase);
    bodies[0]->SetPosition(back + along * bodyAlong + up * bodyUp);
    bodies[0]->SetRotation(21.3f);
    for (engine::RigidBody2D* body : bodies) {
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
    Frames(120);  // settled into the corner
    float x = controller->GetTransform().position().x;
    ASSERT_LT(x, 178);
    Key(engine::Key::Right, true);
    for (int frame = 0; frame < 20 * 60 && controller->GetTransform().position().x < 201; ++frame) runtime->Step();
    Key(engine::Key::Right, false);
    EXPECT_GT(controller->GetTransform().position().x, 201) << "rested at " << x;
  }
}

// Replay carries the car from the finish into the reloaded level. It starts the new drive at the start
// with the new finish marker still armed, and no game-over screen comes up while the level loads.
TEST_F(CourseTest, ACarLeftAtTheFinishStartsTheNextDriveWithTheFinishAhead) {
  engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  car->GetTransform().SetPosition({790, 1.4f});
  ASSERT_TRUE(LoadLevel());
  Frames(30);
  EXPECT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);
  EXPECT_LT(car->Controller()->GetTransform().position().x, 20);
  engine::SceneObject* end = engine::Runtime::FindByName("End");
  ASSERT_NE(end, nullptr);
  auto* finish = end->GetComponent<engine::Collider2D>();
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->IsEnabled());
  EXPECT_FALSE(game::GameOverScreen::Current() && game::GameOverScreen::Current()->IsActive());
}

}  // namespace
}  // namespace driving_test
