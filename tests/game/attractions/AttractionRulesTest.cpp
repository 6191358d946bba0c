// The shipped course's attractions in detail: the cliff lift's STOP zone lets go of the gas the moment the
// car is on the platform and the brake follows a tenth of a second later; the coaster carries the car round
// the inside of its loop and out upright, and hands it back a fifth of a second after the END zone (the
// gas let go halfway); and the back key pressed while a mini-game, a lift or the coaster has the car takes
// the child back to the scene before the level, with the car gone and nothing left running.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/attractions/LiftScript.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

using game::GameState;

class AttractionRulesTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    engine::Random::Seed(1);
  }
  static GameState State() { return game::LevelManager::GameState(); }
  engine::Vec3 Body() const { return car->Controller()->GetTransform().position(); }
  // The car put down on the road at x, at rest, the gas held from there.
  void DriveFrom(float x) {
    car->PlaceAt({x, 1.4f});
    Frames(30);
    Key(engine::Key::Right, true);
  }
  engine::Ref<game::Car> car;
};

TEST_F(AttractionRulesTest, TheLiftsStopZoneLetsGoOfTheGasAndTheBrakeFollowsATenthOfASecondLater) {
  car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  DriveFrom(440);
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::LIFT; }, 20 * 60));
  Key(engine::Key::Right, false);
  // The pedal as the lift works it: braked at the switch, gas towards the platform, let go on it, braked.
  struct Phase {
    int value;
    float since;
  };
  std::vector<Phase> phases{{game::InputController::CurrentInputValue, engine::Time::time()}};
  ASSERT_TRUE(FramesUntil(
      [&] {
        int v = game::InputController::CurrentInputValue;
        if (v != phases.back().value) phases.push_back({v, engine::Time::time()});
        return car->GetTransform().Parent() != nullptr;
      },
      20 * 60));
  ASSERT_EQ(phases.size(), 4u);
  EXPECT_EQ(phases[0].value, -1);
  EXPECT_EQ(phases[1].value, 1);
  EXPECT_NEAR(phases[1].since - phases[0].since, 3.0f, 0.05f);  // 1 s to the switch, 2 s more
  EXPECT_EQ(phases[2].value, 0);                                // the STOP zone lets go
  EXPECT_EQ(phases[3].value, -1);
  EXPECT_NEAR(phases[3].since - phases[2].since, 0.1f, 0.02f);
  // Let go on the platform: the car stands on it when the ride begins.
  game::LiftScript* lift = car->GetTransform().Parent()->GetComponent<game::LiftScript>();
  ASSERT_TRUE(lift);
  EXPECT_LT(std::fabs(Body().x - lift->GetTransform().position().x), 2.5f);
}

TEST_F(AttractionRulesTest, TheCoasterCarriesTheCarRoundTheInsideOfItsLoopAndOutUprightAFifthOfASecondAfterItsEnd) {
  car = CarryIn("driving/cars/RedCar.json");
  ASSERT_TRUE(car);
  ASSERT_TRUE(LoadLevel());
  engine::SceneObject* coaster = engine::Runtime::FindByName("Coaster");
  ASSERT_TRUE(coaster);
  const engine::Vec3 loop = coaster->GetTransform().position() + engine::Vec3{0, 6, 0};  // radius 6
  std::vector<std::string> zones;
  float endAt = -1, letGoAt = -1, handedBackAt = -1;
  int token =
      game::RollerTrigger::OnRollerCosterTriggerHit.Add([&](game::RollerTriggerType t, game::CarColliderInfoHolder*) {
        zones.push_back(std::to_string(static_cast<int>(t)));
        if (t == game::RollerTriggerType::END) endAt = engine::Time::time();
      });
  DriveFrom(612);
  ASSERT_TRUE(FramesUntil([] { return State() == GameState::ROLLERCOASTER; }, 10 * 60));
  Key(engine::Key::Right, false);
  float highest = -1e9f, nearest = 1e9f, farthest = 0;
  ASSERT_TRUE(FramesUntil(
      [&] {
        engine::Vec3 p = Body();
        highest = std::max(highest, p.y);
        if (std::fabs(p.x - loop.x) < 7 && p.y > 2) {  // in the loop: on the inside of its rail
          float r = std::hypot(p.x - loop.x, p.y - loop.y);
          nearest = std::min(nearest, r);
          farthest = std::max(farthest, r);
        }
        if (endAt >= 0 && letGoAt < 0 && game::InputController::CurrentInputValue == 0) letGoAt = engine::Time::time();
        if (State() == GameState::CARDRIVE) handedBackAt = engine::Time::time();
        return handedBackAt >= 0;
      },
      20 * 60));
  game::RollerTrigger::OnRollerCosterTriggerHit.Remove(token);
  EXPECT_EQ(zones, (std::vector<std::string>{"0", "1", "2", "3"}));  // START, top, down, END, in order
  EXPECT_GT(highest, loop.y + 4);                                    // over the top
  EXPECT_GT(nearest, 3.5f);
  EXPECT_LT(farthest, 6.2f);
  ASSERT_GE(endAt, 0);
  EXPECT_NEAR(letGoAt - endAt, 0.1f, 0.03f);
  EXPECT_NEAR(handedBackAt - endAt, 0.2f, 0.03f);
  // Out of the loop, upright, on its wheels past the END zone.
  float tilt = std::remainder(car->Controller()->carbody->Rotation(), 360.0f);
  EXPECT_LT(std::fabs(tilt), 20) << tilt;
  EXPECT_GT(Body().x, coaster->GetTransform().position().x + 15);
  EXPECT_LT(Body().y, 2);
}

// The level reached from home as the menus reach it, so that the back key has a scene to go back to.
class RoadBackTest : public AttractionRulesTest {
 protected:
  void FromHomeIntoTheLevel() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
    ASSERT_TRUE(LoadsUntil([] { return game::SceneBuilder::CurrentSceneNode() != nullptr; }));
    car = CarryIn("driving/cars/RedCar.json");
    ASSERT_TRUE(car);
    game::SceneBuilder::SaveSceneNode();
    game::GameManager::Instance()->StartRoutine(game::LoadingScreen::LoadScene(game::MakeSceneNode("Level", false)));
    ASSERT_TRUE(LoadsUntil([] { return !game::LoadingScreen::IsChangingScene() && State() == GameState::CARDRIVE; }));
  }
};

TEST_F(RoadBackTest, TheBackKeyDuringAMiniGameALiftOrTheCoasterLeadsHome) {
  struct Case {
    const char* name;
    float from;
    GameState takeover;
  };
  const Case cases[] = {{"the car wash", 0, GameState::MINIGAME},
                        {"the cliff lift", 440, GameState::LIFT},
                        {"the coaster", 612, GameState::ROLLERCOASTER}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FromHomeIntoTheLevel();
    DriveFrom(c.from);
    ASSERT_TRUE(FramesUntil([&] { return State() == c.takeover; }, 20 * 60));
    Frames(90);  // well into the takeover
    Key(engine::Key::Right, false);
    Key(engine::Key::Escape, true);
    runtime->Step();
    Key(engine::Key::Escape, false);
    EXPECT_EQ(State(), GameState::NONE);
    EXPECT_FALSE(car) << "the car goes with the level";
    ASSERT_TRUE(LoadsUntil([] {
      return engine::Runtime::Get().ActiveScene().Name() == "HomeScene" && !game::LoadingScreen::IsChangingScene();
    }));
    Frames(5 * 60);  // nothing of the level carries on at home
    EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
    EXPECT_EQ(State(), GameState::NONE);
    EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(engine::Runtime::FindObjectsOfType<game::MiniGameScript>().empty());
    EXPECT_TRUE(engine::Runtime::FindObjectsOfType<game::CarController>().empty());
  }
}

}  // namespace
}  // namespace attractions_test
