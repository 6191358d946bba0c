// Rules of the drive checked against figures worked out from the game's rules rather than from the code's
// own constants: a parallax layer's factor (one that differs from its complement), the motor's spin-up
// and run-down, and, on the shipped course, the car wash moving the car into place three seconds after
// the marker while the camera holds the mini-game's view until the round is over.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ScreenLocation.h"
#include "game/driving/Car.h"
#include "game/driving/Parallax.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class DrivingRulesTest : public DrivingTest {};

// A layer 20 wide moving at a quarter of the camera's pace: it shows at 20 x k + c / 4 and steps on one
// width once three quarters of the camera's way, c x 3/4, has passed its start plus a width.
TEST_F(DrivingRulesTest, AParallaxLayerMovesByItsFactorAndStepsWhenTheRestOfTheWayHasPassedIt) {
  struct Case {
    float camX;
    float startPos;  // 0, or one width on either side
  };
  const Case cases[] = {{0, 0}, {26.5f, 0}, {26.8f, 20}, {-26.5f, 0}, {-26.8f, -20}, {40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camX);
    engine::SceneObject& cam = engine::SceneObject::Create("Cam");
    engine::SceneObject& layer = engine::SceneObject::Create("Layer");
    layer.GetTransform().SetPosition({0, 3, 5});
    auto texture = std::make_shared<engine::Texture2D>(20, 4);
    layer.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create(texture, {0, 0, 20, 4}, {0.5f, 0.5f}, 1);
    auto& parallax = layer.AddComponent<game::Parallax>();
    parallax.cam = &cam;
    parallax.parallaxEffect = 0.25f;
    Frames(1);
    cam.GetTransform().SetPosition({c.camX, 0});
    Frames(2);
    EXPECT_EQ(parallax.startPos, c.startPos);
    EXPECT_NEAR(layer.GetTransform().position().x, c.startPos + c.camX / 4, 1e-4f);
    engine::DestroyImmediate(&cam);
    engine::DestroyImmediate(&layer);
  }
}

// Every physics step of 0.02 s the back wheel's motor closes 1.4 x 0.02 = 2.8 % of its gap to the motor
// power while the gas is held on the road, and 1.0 x 0.02 = 2 % of its way to 0 when the pedals are let
// go: after n steps of gas it has (1 - 0.972^n) of the power, after n steps released 0.98^n of its speed.
TEST_F(DrivingRulesTest, TheMotorSpinsUpAndRunsDownAtTheGamesRates) {
  Road({{-200, 0}, {400, 0}});
  TestCar t = MakeCar({0, 1.3f});
  t.controller->maxSpeed = 1000;
  t.Wake();
  Frames(40);  // on its wheels, grounded
  game::CarController& c = *t.controller;
  ASSERT_TRUE(c.IsGrounded);
  ASSERT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  const float power = c.powerTemp;
  auto motor = [&] { return c.BackWheelMotor().motorSpeed; };
  int stepsBefore = 0;
  auto stepsFor = [&](int n) {
    float t0 = engine::Time::fixedTime();
    FramesUntil([&] { return engine::Time::fixedTime() >= t0 + n * 0.02f - 1e-4f; }, n * 4 + 10);
    stepsBefore += n;
  };
  c.Acceleration();
  struct Point {
    int steps;    // of gas, counted from the press
    float share;  // of the motor power
  };
  for (Point p : {Point{25, 0.5084f}, Point{50, 0.7583f}, Point{100, 0.9416f}}) {
    stepsFor(p.steps - stepsBefore);
    EXPECT_NEAR(-motor() / power, p.share, 0.01f) << p.steps << " steps";
  }
  float held = motor();
  c.GasBrakeRelease();
  stepsBefore = 0;
  stepsFor(25);
  EXPECT_NEAR(motor() / held, 0.6035f, 0.01f);  // 0.98^25
}

// The shipped course's car wash: the marker stops the car, and three seconds later (while the camera is
// still on its way to the car wash) the car is put on the spot the marker names. The camera stays where
// the pan took it while the car is moved and the round is played, and follows the car again when the
// round is over.
class MiniGameOnTheCourseTest : public ShippedCourseTest {};

TEST_F(MiniGameOnTheCourseTest, TheCarIsMovedIntoPlaceThreeSecondsAfterTheMarkerWhileTheCameraHoldsThePan) {
  engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  engine::SceneObject* marker = engine::Runtime::FindByName("TapMarker");
  ASSERT_TRUE(marker);
  engine::Vec3 spot = marker->GetTransform().Find("CarSpawn")->position();
  auto body = [&] { return car->Controller()->GetTransform().position(); };
  Frames(30);
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([] { return game::LevelManager::GameState() == game::GameState::MINIGAME; }, 10 * 60));
  Key(engine::Key::Right, false);
  const double entered = engine::Time::time();
  ASSERT_GT(std::fabs(body().x - spot.x), 0.5f);  // not there yet

  // Moved in one go, three seconds after the marker.
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(body().x - spot.x) < 0.05f; }, 5 * 60));
  EXPECT_NEAR(engine::Time::time() - entered, 3.0, 0.05);
  EXPECT_NEAR(body().y, spot.y, 0.3f);

  // The pan has arrived; the camera stays there for the round, wherever the car is.
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  ASSERT_TRUE(FramesUntil([] { return engine::Runtime::FindByName("PlayButton") != nullptr; }, 5 * 60));
  Frames(30);
  const engine::Vec3 held = camera->GetTransform().position();
  EXPECT_NEAR(held.x, 20, 0.01f);  // the car wash's view
  car->PlaceAt({30, 1.4f});
  Frames(60);
  EXPECT_EQ(camera->GetTransform().position(), held);

  // The play button ends the round: the camera is on the car again.
  engine::SceneObject* play = engine::Runtime::FindByName("PlayButton");
  ASSERT_TRUE(play);
  auto at = engine::ScreenLocation::Of(*play);
  ASSERT_TRUE(at);
  engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, *at, 0, 0, 1});
  runtime->Step();
  engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, *at, 0, 0, 1});
  ASSERT_TRUE(FramesUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; }, 60));
  Frames(1);
  EXPECT_GT(camera->GetTransform().position().x, body().x);  // the offset puts the car left of the middle
  EXPECT_LT(camera->GetTransform().position().x, body().x + 5);
}

}  // namespace
}  // namespace driving_test
