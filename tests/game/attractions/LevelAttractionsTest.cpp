// The course "Level" with its attractions, as the game ships it: every car rides the cliff lift up, the
// viewpoint lift up and back down, runs the coaster's loop and reaches the finish, with the child doing
// no more than holding the gas pedal and pressing it again each time an attraction hands the car back.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "game/attractions/LiftTrigger.h"
#include "game/attractions/RollerTrigger.h"
#include "game/driving/Car.h"
#include "tests/game/driving/DrivingFixture.h"

namespace attractions_test {
namespace {

class LevelAttractionsTest : public driving_test::DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-attractions-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    engine::PersistentData::SetPath(_root);
    engine::Preferences::Open(_root);
    engine::AssetStore::Get();
    runtime->System<engine::EventSystem>();
    engine::Random::Seed(1);
    game::LiftTrigger::OnLifWorkCompleted.Clear();
    game::RollerTrigger::OnRollerCosterTriggerHit.Clear();
  }
  void TearDown() override {
    DrivingTest::TearDown();
    game::LiftTrigger::OnLifWorkCompleted.Clear();
    game::RollerTrigger::OnRollerCosterTriggerHit.Clear();
    engine::PersistentData::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  game::Car* CarryIn(const std::string& carTemplate) {
    std::string error;
    auto templ =
        std::dynamic_pointer_cast<engine::ObjectTemplate>(engine::AssetStore::Get().LoadNow(carTemplate, error));
    EXPECT_TRUE(templ) << error;
    if (!templ) return nullptr;
    engine::SceneObject* car = engine::Instantiate(*templ);
    engine::KeepAcrossLoads(*car);
    return car->GetComponent<game::Car>();
  }
  bool LoadLevel() {
    if (!engine::SceneManager::Get().LoadScene("Level")) return false;
    return FramesUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; });
  }

 private:
  std::string _root;
};

struct Ride {
  int lifts = 0;
  int coasters = 0;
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
    Key(engine::Key::Right, true);
    game::GameState last = game::LevelManager::GameState();
    for (int frame = 0; frame < 240 * 60 && !ride.finished; ++frame) {
      runtime->Step();
      game::GameState now = game::LevelManager::GameState();
      engine::Vec3 p = car->Controller()->GetTransform().position();
      if (now != last) {
        std::printf("%s frame %d state %s at %.1f %.1f\n", colour, frame, game::GameStateName(now), p.x, p.y);
        if (now == game::GameState::LIFT) ++ride.lifts;
        if (now == game::GameState::ROLLERCOASTER) ++ride.coasters;
        // Handed back: the child presses the gas again.
        if (now == game::GameState::CARDRIVE && last != game::GameState::LOADGAME) {
          Key(engine::Key::Right, false);
          runtime->Step();
          Key(engine::Key::Right, true);
        }
        last = now;
      }
      if (frame % 300 == 0) std::printf("%s frame %d at %.1f %.1f\n", colour, frame, p.x, p.y);
      if (p.x > 494 && p.x < 506) ride.highestOnViewpoint = std::max(ride.highestOnViewpoint, p.y);
      if (p.x > 640 && p.x < 660) ride.highestInLoop = std::max(ride.highestInLoop, p.y);
      ride.finished = now == game::GameState::GAMEOVER;
    }
    Key(engine::Key::Right, false);
    EXPECT_TRUE(ride.finished);
    EXPECT_EQ(ride.lifts, 2);
    EXPECT_EQ(ride.coasters, 1);
    EXPECT_GT(ride.highestOnViewpoint, 27);  // carried up to the viewpoint
    EXPECT_GT(ride.highestInLoop, 10);       // over the top of the loop
  }
}

}  // namespace
}  // namespace attractions_test
