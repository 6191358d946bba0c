// The course's bump strips hold no car for good: every car stopped with its front wheel at a strip's
// foot gets over it on the gas from a standstill.
#include <string>

#include "engine/core/Random.h"
#include "game/driving/CarRecovery.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class BumpStripTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Random::Seed(1);
  }
};

TEST_F(BumpStripTest, EveryCarGetsOverEachBumpStripFromAStandstillAtItsFoot) {
  for (const char* strip : {"SpeedBreaker1", "SpeedBreaker2"}) {
    for (const char* colour : {"Red", "Blue", "Yellow", "Green"}) {
      SCOPED_TRACE(std::string(strip) + " " + colour);
      engine::Ref<game::Car> car = LevelWithCar(colour);
      ASSERT_TRUE(car);
      float at = engine::Runtime::FindByName(strip)->GetTransform().position().x;
      engine::Ref<game::CarController> controller = car->Controller();
      // The front wheel (1 ahead of the body) against the strip's foot, 2 before its middle.
      car->PlaceAt({at - 2 - 1.45f, 1.6f, 0});
      Frames(60);
      Key(engine::Key::Right, true);
      bool over = FramesUntil([&] { return controller->GetTransform().position().x > at + 3; }, 10 * 60);
      Key(engine::Key::Right, false);
      EXPECT_TRUE(over) << "rests at " << controller->GetTransform().position().x;
      EXPECT_EQ(controller->GetComponent<game::CarRecovery>()->Recoveries(), 0);
    }
  }
}

}  // namespace
}  // namespace driving_test
