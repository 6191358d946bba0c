// Lifts on a small course: the one-way lift carries the car up and goes home once the car has left its
// END zone, which re-arms the zones of every lift; the two-way lift brings the car back and lets it go
// at home; a lift whose platform the car cannot reach keeps it in LIFT under the lift's gas.
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/attractions/LiftScript.h"
#include "game/attractions/SwitchScript.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

class LiftTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile(std::string(DD_FIXTURES) + "/TwoLifts.json"));
    ASSERT_TRUE(FramesUntil([] { return game::LevelManager::GameState() == game::GameState::CARDRIVE; }));
    car = engine::Runtime::FindObjectOfType<game::Car>();
    ASSERT_TRUE(car);
  }
  static game::LiftTrigger* Zone(const std::string& lift, const std::string& zone) {
    engine::SceneObject* o = engine::Runtime::FindByName(lift);
    engine::Transform* t = o ? o->GetTransform().Find(zone) : nullptr;
    return t ? t->GetComponent<game::LiftTrigger>() : nullptr;
  }
  static game::LiftScript* Platform(const std::string& lift) {
    engine::SceneObject* o = engine::Runtime::FindByName(lift);
    engine::Transform* t = o ? o->GetTransform().Find("Platform") : nullptr;
    return t ? t->GetComponent<game::LiftScript>() : nullptr;
  }
  engine::Vec3 CarPosition() const { return car->Controller()->GetTransform().position(); }
  static bool Is(game::GameState s) { return game::LevelManager::GameState() == s; }

  engine::Ref<game::Car> car;
};

TEST_F(LiftTest, OneWayLiftCarriesTheCarUpAndReArmsEveryLiftOnceTheCarHasLeft) {
  // The far lift's zones were used up earlier: the end of this lift's work re-arms them too.
  for (const char* zone : {"StartZone", "Platform/StopZone", "EndZone"}) Zone("Unreached", zone)->EnableCollider(false);
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::LIFT); }, 1200));
  EXPECT_FALSE(Zone("OneWay", "StartZone")->IsArmed());
  EXPECT_EQ(game::InputController::CurrentInputValue, -1);  // braked
  engine::SceneObject* on = &engine::Runtime::FindByName("OneWay")->GetTransform().Find("Switch/On")->Owner();
  EXPECT_FALSE(on->ActiveSelf());
  Frames(70);
  EXPECT_TRUE(on->ActiveSelf());  // the switch turned on after a second

  ASSERT_TRUE(FramesUntil([&] { return Platform("OneWay")->IsMoving(); }, 900));
  EXPECT_EQ(car->GetTransform().Parent(), &Platform("OneWay")->GetTransform());  // riding along
  EXPECT_FALSE(on->ActiveSelf());                                                // off again 4 s after
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::CARDRIVE); }, 600));
  EXPECT_EQ(car->GetTransform().Parent(), nullptr);
  EXPECT_NEAR(Platform("OneWay")->GetTransform().position().y, 6, 0.01f);
  EXPECT_GT(CarPosition().y, 6.5f) << CarPosition().x;

  PressGasAgain();
  ASSERT_TRUE(FramesUntil([&] { return !Zone("OneWay", "EndZone")->IsArmed(); }, 600));
  // In the END zone but not out of it: nothing re-armed, the platform still up.
  EXPECT_FALSE(Zone("OneWay", "Platform/StopZone")->IsArmed());
  Frames(5);
  EXPECT_FALSE(Zone("OneWay", "Platform/StopZone")->IsArmed());
  EXPECT_NEAR(Platform("OneWay")->GetTransform().position().y, 6, 0.01f);
  // Once the car has left the END zone the empty platform starts home.
  ASSERT_TRUE(FramesUntil([&] { return Platform("OneWay")->GetTransform().position().y < 5.9f; }, 600));
  EXPECT_GT(CarPosition().x, 30);
  for (const char* lift : {"OneWay", "Unreached"})
    for (const char* zone : {"StartZone", "Platform/StopZone", "EndZone"})
      EXPECT_TRUE(Zone(lift, zone)->IsArmed()) << lift << " " << zone;
  ASSERT_TRUE(FramesUntil([&] { return Platform("OneWay")->GetTransform().position().y < 0.01f; }, 300));
}

TEST_F(LiftTest, TwoWayLiftBringsTheCarBackAndLetsItGoAtHome) {
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::LIFT); }, 1200));
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::CARDRIVE); }, 1200));
  PressGasAgain();
  game::LiftScript* twoWay = Platform("TwoWay");
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::LIFT); }, 1200));
  float highest = 0;
  bool homeWithCar = false;
  for (int i = 0; i < 1200 && !Is(game::GameState::CARDRIVE); ++i) {
    runtime->Step();
    highest = std::max(highest, CarPosition().y);
    if (twoWay->mIsBidirectionalmonment) homeWithCar = car->GetTransform().Parent() == &twoWay->GetTransform();
  }
  ASSERT_TRUE(Is(game::GameState::CARDRIVE));
  EXPECT_GT(highest, 10.5f);  // went up to its target
  EXPECT_TRUE(homeWithCar);   // and came back with the car on it
  EXPECT_FALSE(twoWay->mIsBidirectionalmonment);
  EXPECT_EQ(car->GetTransform().Parent(), nullptr);
  EXPECT_NEAR(twoWay->GetTransform().position().y, 6, 0.01f);
  EXPECT_NEAR(CarPosition().y, 7.24f, 0.3f);

  PressGasAgain();
  ASSERT_TRUE(FramesUntil([&] { return Zone("TwoWay", "Platform/StopZone")->IsArmed(); }, 900));
  Frames(120);
  EXPECT_NEAR(twoWay->GetTransform().position().y, 6, 0.01f);  // its END zone only re-arms the zones
}

// A car carried in from the garage rides the platform as a part of the scene and must be kept again
// when it is let go, or a replay would lose it.
TEST_F(LiftTest, AKeptCarThatRodeALiftSurvivesTheNextLoad) {
  engine::KeepAcrossLoads(car->Owner());
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::LIFT); }, 1200));
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::CARDRIVE); }, 1200));
  Key(engine::Key::Right, false);
  ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile(std::string(DD_FIXTURES) + "/TwoLifts.json"));
  Frames(5);
  ASSERT_TRUE(car);
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<game::Car>().size(), 1u);
}

TEST_F(LiftTest, ALiftWhoseStopZoneIsNeverReachedKeepsTheCarInLiftUnderGas) {
  car->GetTransform().SetPosition({1003, -48.7f});
  Frames(30);
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([] { return Is(game::GameState::LIFT); }, 600));
  Key(engine::Key::Right, false);  // whatever the child does now is ignored
  Frames(12 * 60);
  EXPECT_TRUE(Is(game::GameState::LIFT));
  EXPECT_EQ(game::InputController::CurrentInputValue, 1);
  EXPECT_TRUE(Zone("Unreached", "Platform/StopZone")->IsArmed());
  EXPECT_GT(CarPosition().x, 1008);  // pushing against the wall
  EXPECT_LT(CarPosition().x, 1014);
}

}  // namespace
}  // namespace attractions_test
