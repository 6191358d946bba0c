// The pedals as a child holds them, through touches and the arrow keys: with both held the pedal pressed
// last drives and letting go of it hands the car to the other, in the level and on a distance course
// alike; and a pedal held through a mini-game, or pressed while it runs, drives the car on the moment the
// round ends.
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScreenLocation.h"
#include "game/driving/CarController.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

class HeldPedalsTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Time::SetTimeScale(1);
    engine::SceneManager::Get().Builds().Add({"HillsCourse", 60, "distance/scenes/HillsCourse.json"});
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    ShippedCourseTest::TearDown();
  }

  // The course opened and its car found by the pedals' receiver.
  game::CarController* Open(const std::string& scene) {
    if (scene == "Level") {
      if (!LoadLevel()) return nullptr;
    } else {
      if (!engine::SceneManager::Get().LoadScene(scene)) return nullptr;
      Frames(3);
    }
    Frames(30);
    return engine::Runtime::FindObjectOfType<game::CarController>();
  }

  static std::optional<engine::Vec2> At(const char* name) {
    engine::SceneObject* o = engine::Runtime::FindByName(name);
    return o ? engine::ScreenLocation::Of(*o) : std::nullopt;
  }
  // A finger on a pedal (finger 1 on the gas, 2 on the brake) or its arrow key.
  static void Pedal(int dir, bool down, bool touch) {
    if (!touch) {
      Key(dir > 0 ? engine::Key::Right : engine::Key::Left, down);
      return;
    }
    std::optional<engine::Vec2> at = At(dir > 0 ? "GasPedal" : "BrakePedal");
    ASSERT_TRUE(at);
    engine::Input::Push({down ? engine::InputEvent::Kind::TouchDown : engine::InputEvent::Kind::TouchUp,
                         engine::Key::Unknown, *at, 0, dir > 0 ? 1 : 2, 1});
  }
};

TEST_F(HeldPedalsTest, WithBothPedalsHeldTheOnePressedLastDrivesInTheLevelAndOnADistanceCourse) {
  struct Case {
    const char* scene;
    bool touch;
  };
  const Case cases[] = {{"Level", true}, {"Level", false}, {"HillsCourse", true}, {"HillsCourse", false}};
  struct Step {
    int dir;
    bool down;
    float pedal;  // the car's pedal state after the step
  };
  const Step steps[] = {
      {1, true, 1},    {-1, true, -1},  // gas, then brake on top: the brake
      {-1, false, 1},                   // the brake let go: back to the gas still held
      {-1, true, -1},  {1, false, -1},  // brake again, the gas let go: still the brake
      {1, true, 1},    {1, false, -1},  // gas on top of the brake, let go: the brake again
      {-1, false, 0},                   // nothing held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.touch ? " by touch" : " by key"));
    TearDown();
    SetUp();
    game::CarController* car = Open(c.scene);
    ASSERT_NE(car, nullptr);
    int i = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(i++);
      Pedal(s.dir, s.down, c.touch);
      Frames(2);
      EXPECT_EQ(car->HoriTemp, s.pedal);
    }
  }
}

// The car wash by the start: the level brakes the car while the round runs; the round is ended with the
// mouse on its play button. Whatever the child holds when it ends drives at once.
TEST_F(HeldPedalsTest, APedalHeldThroughTheCarWashOrPressedDuringItDrivesTheMomentTheRoundEnds) {
  struct Case {
    const char* name;
    bool touchToTheWash;  // the gas is held by a finger (else the key) on the way to the car wash
    bool letGoDuring;     // it is let go once the round shows...
    bool keyDuring;       // ...and the arrow key pressed during the round
    float pedal;          // the car's pedal state the frame after the round ends
  };
  const Case cases[] = {
      {"a finger held on the gas throughout", true, false, false, 1},
      {"the arrow key held throughout", false, false, false, 1},
      {"the gas let go and the arrow key pressed during the round", true, true, true, 1},
      {"the gas let go during the round", true, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    game::CarController* car = Open("Level");
    ASSERT_NE(car, nullptr);
    bool started = false;
    int token = game::MiniGameScript::OnMiniGameStarted.Add([&](game::MiniGameScript*) { started = true; });
    Pedal(1, true, c.touchToTheWash);
    bool shown = FramesUntil([&] { return started; }, 60 * 10);
    game::MiniGameScript::OnMiniGameStarted.Remove(token);
    ASSERT_TRUE(shown);
    Frames(30);
    EXPECT_EQ(game::LevelManager::GameState(), game::GameState::MINIGAME);
    EXPECT_EQ(car->HoriTemp, -1);  // braked while the round runs
    if (c.letGoDuring) Pedal(1, false, c.touchToTheWash);
    if (c.keyDuring) Pedal(1, true, false);
    Frames(10);
    EXPECT_EQ(car->HoriTemp, -1);
    // A second finger while one is on the gas pedal: a touch screen has no mouse.
    if (c.touchToTheWash && !c.letGoDuring) {
      std::optional<engine::Vec2> play = At("PlayButton");
      ASSERT_TRUE(play);
      engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, *play, 0, 3, 1});
      runtime->Step();
      engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, *play, 0, 3, 1});
    } else {
      TapOn("PlayButton");
    }
    Frames(1);
    ASSERT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);
    EXPECT_EQ(car->HoriTemp, c.pedal);
    Frames(60);
    if (c.pedal > 0)
      EXPECT_GT(car->carbody->Velocity().x, 2);
    else
      EXPECT_LT(car->carbody->Velocity().x, 0.5f);
  }
}

}  // namespace
}  // namespace driving_test
