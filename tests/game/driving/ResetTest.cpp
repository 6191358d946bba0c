// The R key in the shipped course "Level": it plays the level again as the game-over screen's replay
// does, with the level's own set-up (LOADGAME, the car back at the start, the progress bar counting
// again) and the same car, which the back action then takes away. Pressed while the car rides a lift,
// the car comes along rather than going with the lift's platform; pressed on the coaster, the car drives
// on with its own springs, not the coaster's stiffer ones.
#include "engine/core/Random.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/ui/Slider.h"
#include "game/core/LoadingScreen.h"
#include "game/driving/Car.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class ResetTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Random::Seed(1);
  }
  static float Progress() {
    engine::SceneObject* o = engine::Runtime::FindByName("Progress");
    engine::Slider* slider = o ? o->GetComponent<engine::Slider>() : nullptr;
    return slider ? slider->value() : -1;
  }
};

TEST_F(ResetTest, TheRKeyPlaysTheLevelAgainAsReplayDoesWithTheSameCar) {
  enum class Where { Driving, OnALift, OnTheCoaster };
  struct Case {
    const char* name;
    float from;   // where the car is put before the gas is held
    Where where;  // where the car is when R is pressed
  };
  const Case cases[] = {{"driving", 0, Where::Driving},
                        {"riding the cliff lift", 440, Where::OnALift},
                        {"riding the coaster", 612, Where::OnTheCoaster}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    Frames(30);
    game::CarController* controller = car->Controller();
    const float springs = controller->frontWheel->Suspension().frequency;
    if (c.from > 0) car->PlaceAt({c.from, 1.4f});
    Key(engine::Key::Right, true);
    ASSERT_TRUE(FramesUntil(
        [&] {
          engine::Vec3 p = controller->GetTransform().position();
          switch (c.where) {
            case Where::Driving: return p.x > 8;
            case Where::OnALift: return car->GetTransform().Parent() != nullptr && p.y > 3;
            case Where::OnTheCoaster: return p.y > 6;  // up the loop
          }
          return false;
        },
        30 * 60));
    Key(engine::Key::Right, false);
    if (c.where == Where::Driving) {
      EXPECT_GT(Progress(), 0);
    }
    if (c.where == Where::OnTheCoaster) {
      ASSERT_NE(controller->frontWheel->Suspension().frequency, springs);  // the coaster's
    }

    log.Clear();
    Key(engine::Key::R, true);
    runtime->Step();
    Key(engine::Key::R, false);
    runtime->Step();
    Key(engine::Key::R, true);  // pressed again while the level changes: one reload only
    runtime->Step();
    Key(engine::Key::R, false);
    ASSERT_TRUE(LoadsUntil([] { return game::LoadingScreen::IsChangingScene(); }));
    ASSERT_TRUE(LoadsUntil([] {
      return !game::LoadingScreen::IsChangingScene() && game::LevelManager::GameState() == game::GameState::CARDRIVE;
    }));
    EXPECT_EQ(log.Count("Broadcast Game State LOADGAME"), 1u);
    ASSERT_TRUE(car) << "the car carried into the level drives it again";
    EXPECT_EQ(engine::Runtime::FindObjectsOfType<game::Car>().size(), 1u);
    EXPECT_EQ(car->GetTransform().Parent(), nullptr);
    EXPECT_LT(car->Controller()->GetTransform().position().x, 3);  // back at the start
    EXPECT_LT(Progress(), 0.01f);
    EXPECT_EQ(controller->frontWheel->Suspension().frequency, springs);
    EXPECT_EQ(controller->motorWheel->Suspension().frequency, springs);

    // The progress bar follows the new drive.
    Frames(30);
    Key(engine::Key::Right, true);
    ASSERT_TRUE(FramesUntil([&] { return car->Controller()->GetTransform().position().x > 8; }, 10 * 60));
    Key(engine::Key::Right, false);
    EXPECT_GT(Progress(), 0);

    // The back action finds the car and takes it away.
    Key(engine::Key::Escape, true);
    runtime->Step();
    Key(engine::Key::Escape, false);
    Frames(2);
    EXPECT_EQ(game::LevelManager::GameState(), game::GameState::NONE);
    EXPECT_FALSE(car);
  }
}

}  // namespace
}  // namespace driving_test
