// The course "Level" with its attractions, as the game ships it: every car rides the cliff lift up, the
// viewpoint lift up and back down, runs the coaster's loop and reaches the finish, with the child doing
// no more than holding the gas pedal and pressing it again each time an attraction hands the car back.
// The course's two mini-games are played through on the way (let go of the gas, end the round, gas again).
#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/minigames/MiniGameScript.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

class LevelAttractionsTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    engine::Random::Seed(1);
  }
  bool LoadLevel() {
    if (!engine::SceneManager::Get().LoadScene("Level")) return false;
    return FramesUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; });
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
    engine::Ref<game::MiniGameScript> started;
    int token = game::MiniGameScript::OnMiniGameStarted.Add([&](game::MiniGameScript* m) { started = m; });
    Key(engine::Key::Right, true);
    game::GameState last = game::LevelManager::GameState();
    for (int frame = 0; frame < 240 * 60 && !ride.finished; ++frame) {
      runtime->Step();
      if (started) {
        Key(engine::Key::Right, false);
        Frames(30);
        if (started) started->StopMiniGane();
        started = nullptr;
        Key(engine::Key::Right, true);
        ++ride.miniGames;
      }
      game::GameState now = game::LevelManager::GameState();
      engine::Vec3 p = car->Controller()->GetTransform().position();
      if (now != last) {
        std::printf("%s frame %d state %s at %.1f %.1f\n", colour, frame, game::GameStateName(now), p.x, p.y);
        if (now == game::GameState::LIFT) ++ride.lifts;
        if (now == game::GameState::ROLLERCOASTER) ++ride.coasters;
        // Handed back: the child presses the gas again.
        if (now == game::GameState::CARDRIVE &&
            (last == game::GameState::LIFT || last == game::GameState::ROLLERCOASTER))
          PressGasAgain();
        last = now;
      }
      if (p.x > 494 && p.x < 506) ride.highestOnViewpoint = std::max(ride.highestOnViewpoint, p.y);
      if (p.x > 640 && p.x < 660) ride.highestInLoop = std::max(ride.highestInLoop, p.y);
      ride.finished = now == game::GameState::GAMEOVER;
    }
    game::MiniGameScript::OnMiniGameStarted.Remove(token);
    Key(engine::Key::Right, false);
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
