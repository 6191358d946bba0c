// The R key in the shipped course "Level": it plays the level again as the game-over screen's replay
// does, with the level's own set-up (LOADGAME, the car back at the start, the progress bar counting
// again) and the same car, which the back action then takes away. Pressed while the car rides a lift,
// the car comes along rather than going with the lift's platform.
#include "engine/core/Random.h"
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
  struct Case {
    const char* name;
    float from;   // where the car is put before the gas is held
    bool onLift;  // R is pressed while a lift carries the car
  };
  const Case cases[] = {{"driving", 0, false}, {"riding the cliff lift", 440, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn("driving/cars/RedCar.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    Frames(30);
    if (c.from > 0) car->PlaceAt({c.from, 1.4f});
    Key(engine::Key::Right, true);
    ASSERT_TRUE(FramesUntil(
        [&] {
          return c.onLift ? car->GetTransform().Parent() != nullptr && car->Controller()->GetTransform().position().y > 3
                          : car->Controller()->GetTransform().position().x > 8;
        },
        30 * 60));
    Key(engine::Key::Right, false);
    if (!c.onLift) {
      EXPECT_GT(Progress(), 0);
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
