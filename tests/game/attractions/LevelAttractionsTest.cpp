// The course "Level" with its attractions, as the game ships it: every car rides the cliff lift up, the
// viewpoint lift up and back down, runs the coaster's loop and reaches the finish, with the child doing
// no more than holding the gas pedal down: each attraction hands the car back with the gas still held.
// The course's two mini-games are played through on the way with the mouse.
#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

class LevelAttractionsTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    engine::Random::Seed(1);
  }
};

struct Ride {
  int lifts = 0;
  int coasters = 0;
  int miniGames = 0;
  float highestOnViewpoint = -1e9f;
  float highestInLoop = -1e9f;
  bool finished = false;
};

TEST_F(LevelAttractionsTest, EveryCarRidesBothLiftsAndTheLoopToTheFinish) {
  for (const char* colour : {"Red", "Blue", "Yellow", "Green"}) {
    SCOPED_TRACE(colour);
    TearDown();
    SetUp();
    engine::Ref<game::Car> car = CarryIn(std::string("driving/cars/") + colour + "Car.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    Ride ride;
    GasDrive drive = DriveOnGas(240 * 60, [&](game::GameState now, game::GameState last) {
      engine::Vec3 p = car->Controller()->GetTransform().position();
      if (now != last) {
        std::printf("%s state %s at %.1f %.1f\n", colour, game::GameStateName(now), p.x, p.y);
        if (now == game::GameState::LIFT) ++ride.lifts;
        if (now == game::GameState::ROLLERCOASTER) ++ride.coasters;
      }
      if (p.x > 494 && p.x < 506) ride.highestOnViewpoint = std::max(ride.highestOnViewpoint, p.y);
      if (p.x > 640 && p.x < 660) ride.highestInLoop = std::max(ride.highestInLoop, p.y);
    });
    ride.finished = drive.finished;
    ride.miniGames = drive.miniGames;
    EXPECT_TRUE(ride.finished);
    EXPECT_EQ(ride.miniGames, 2);
    EXPECT_EQ(ride.lifts, 2);
    EXPECT_EQ(ride.coasters, 1);
    EXPECT_GT(ride.highestOnViewpoint, 27);  // carried up to the viewpoint
    EXPECT_GT(ride.highestInLoop, 10);       // over the top of the loop
  }
}

}  // namespace
}  // namespace attractions_test
