// The distance course on a headless engine: a course manager with its labels and panels, a stand-in car
// tagged "Player" moved by hand, and the pickups, the roof sensor, the car spawner and the upgrades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/driving/DeadTrigger.h"
#include "game/driving/FinishTrigger.h"
#include "game/driving/GameManagers.h"
#include "game/driving/ScoreItem.h"
#include "game/driving/StartPoint.h"
#include "game/driving/UpgradeLoader.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

using engine::Preferences;
using engine::SceneObject;
using game::GameManagers;

// Builds a distance course out of bare objects and drives it by placing the car at chosen
// distances, one frame at a time. The course reads the car's position and keeps coins and reached
// marks in the preferences, which live in a temporary folder made for each test. Course() has to
// run before DriveTo() or anything that hangs on the car, because it creates the player. Winning
// and losing stop the global time scale, so it is put back to 1 on both sides of a test.
class DistanceCourseTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-distance-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards the pattern holds the real
    // folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dataDir = pattern;
    Preferences::Open(_dataDir);
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override {
    // A test that ended in a win or a loss leaves time standing still, which would freeze the next
    // one.
    engine::Time::SetTimeScale(1);
    DrivingTest::TearDown();
    // With an error code the removal reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  static engine::Text& Label(const std::string& name) {
    SceneObject& o = SceneObject::Create(name);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Text>();
  }
  static SceneObject& Hidden(const std::string& name) {
    SceneObject& o = SceneObject::Create(name);
    // Panels start hidden, so finding one active later proves that the course showed it.
    o.SetActive(false);
    return o;
  }

  // A course of the given level number, with the car at x = 0; the start routine has found the car.
  GameManagers& Course(int level = 1) {
    // The level number goes into the preferences before the course is created, because the course
    // takes it from there to find its records.
    Preferences::SetInt("SelectedLevel", level);
    SceneObject& car = SceneObject::Create("Car");
    car.tag = "Player";
    // A car body floating where it is put: contacts need a body that the physics moves.
    car.AddComponent<engine::RigidBody2D>().SetGravityScale(0);
    // DriveTo and the pickup tests' collector work on this object, so it is null until a course
    // has been made.
    player = &car;
    SceneObject& o = SceneObject::Create("GameManagers");
    GameManagers& course = o.AddComponent<GameManagers>();
    course.CoinTXT = &Label("Coins");
    course.DistanceTXT = &Label("Distance");
    course.FuelTXT = &Label("Fuel");
    course.LastRecord = &Label("Record");
    course.awardedText = &Label("AwardText");
    course.coinAwardedBox = &Hidden("AwardBanner");
    course.youWinMenu = &Hidden("Win");
    course.youLostMenu = &Hidden("Lost");
    Frames(2);
    // A function that returns a value cannot use the ASSERT macros, so a failure here is recorded
    // and the test runs on.
    EXPECT_TRUE(course.Started);
    return course;
  }
  void DriveTo(float x) {
    // The car jumps there, and the course never sees the distances in between. Tests that want a
    // mark paid must therefore stop inside its stretch.
    player->GetTransform().SetPosition({x, 0, 0});
    Frames(1);
  }
  // Adding a half rounds to the nearest frame, so 2.9 s gives 174 frames even if the product falls
  // just below. It counts frames and not game time, so it also passes while the time scale is 0.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  SceneObject* player = nullptr;

 private:
  std::string _dataDir;
};

TEST_F(DistanceCourseTest, EachMarkPaysOnceInItsStretchAndIsRecordedForTheLevel) {
  GameManagers& course = Course(2);
  DriveTo(499);
  EXPECT_EQ(course.Coins, 0);
  DriveTo(520);
  EXPECT_EQ(course.Coins, 1000);
  EXPECT_EQ(course.CoinTXT->text, "1000");
  EXPECT_EQ(Preferences::GetInt("Coins"), 1000);
  // A record's key is the mark followed by the level: mark 500 on level 2 is "c5002". The value 3
  // stands for reached.
  EXPECT_EQ(Preferences::GetInt("c5002"), 3);
  EXPECT_FALSE(Preferences::HasKey("c5001"));
  EXPECT_EQ(course.LastRecord->text, "Record:500");
  EXPECT_TRUE(course.coinAwardedBox->ActiveSelf());
  EXPECT_EQ(course.awardedText->text, "1000 Coins Awarded");
  // Still in the stretch of the 500 mark, which has been paid.
  DriveTo(900);
  EXPECT_EQ(course.Coins, 1000);

  DriveTo(1100);
  // The second mark pays 2000 on top of the first 1000.
  EXPECT_EQ(course.Coins, 3000);
  EXPECT_EQ(course.awardedText->text, "2000 Coins Awarded");
  EXPECT_EQ(course.LastRecord->text, "Record:1000");
  // The best distance stays when the car rolls back.
  DriveTo(1000.7f);
  EXPECT_EQ(course.DistanceTXT->text, "1100");
  EXPECT_FLOAT_EQ(course.DistanceTemp, 1100);
  EXPECT_EQ(course.Coins, 3000);

  // The banner stays 3 s with its animation on, then 3 s more while it leaves.
  Seconds(5.9f);
  EXPECT_TRUE(course.coinAwardedBox->ActiveSelf());
  // The two waits lie on either side of the 6 s the banner lasts in all.
  Seconds(0.2f);
  EXPECT_FALSE(course.coinAwardedBox->ActiveSelf());
}

TEST_F(DistanceCourseTest, MarksReachedInAnEarlierRunAreNotPaidAgainAndTheChainGoesOn) {
  Preferences::SetInt("c5001", 3);
  Preferences::SetInt("c10001", 3);
  Preferences::SetInt("c5002", 3);  // another course's record does not count here
  GameManagers& course = Course(1);
  // The label shows the furthest mark recorded for this level before the car has moved.
  EXPECT_EQ(course.LastRecord->text, "Record:1000");
  // The car still stops in each recorded stretch: those marks pay nothing, but the course goes
  // through them in turn to arrive at the next open one.
  DriveTo(600);
  DriveTo(1200);
  EXPECT_EQ(course.Coins, 0);
  DriveTo(1600);
  // The 1500 mark is the first without a record, and it pays 3000.
  EXPECT_EQ(course.Coins, 3000);
  EXPECT_EQ(Preferences::GetInt("c15001"), 3);
}

TEST_F(DistanceCourseTest, OnlyTheValueThreeCountsAsReached) {
  const struct {
    int stored;
    bool reached;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {-3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The case before stored a 3 and its coins, and both would spoil this one.
    Preferences::DeleteAll();
    Preferences::SetInt("c5001", c.stored);
    GameManagers& course = Course(1);
    EXPECT_EQ(course.c500, c.reached);
    DriveTo(700);
    EXPECT_EQ(course.Coins, c.reached ? 0 : 1000);
    // Any other stored value is treated as not reached, so the mark is paid and the value is
    // overwritten with 3.
    EXPECT_EQ(Preferences::GetInt("c5001"), 3);
    // The old manager and car go at once, so the next course finds its own car by the tag and no
    // second manager pays along with it.
    engine::DestroyImmediate(&course.Owner());
    engine::DestroyImmediate(player);
  }
}

TEST_F(DistanceCourseTest, AJumpPastTwoMarksInOneFramePaysNeitherNorAnyLaterOne) {
  GameManagers& course = Course(1);
  DriveTo(200);
  // This leaps over the whole stretch from 500 to 1000. The 500 mark pays only inside that
  // stretch, and the 1000 mark only once 500 has been reached, so the chain stays broken for the
  // rest of the run.
  DriveTo(1200);
  EXPECT_EQ(course.Coins, 0);
  DriveTo(1700);
  DriveTo(2200);
  EXPECT_EQ(course.Coins, 0);
  EXPECT_FALSE(Preferences::HasKey("c5001"));
  EXPECT_FALSE(Preferences::HasKey("c10001"));
}

TEST_F(DistanceCourseTest, TheLastMarkAndTheWinComeInTheSameFrameAndStopTheCourse) {
  // With the seven marks up to 3500 recorded, only the last one is left to pay.
  for (int mark = 500; mark <= 3500; mark += 500) Preferences::SetInt(GameManagers::MarkKey(mark, 1), 3);
  GameManagers& course = Course(1);
  DriveTo(3650);
  EXPECT_FALSE(course.youWinMenu->ActiveSelf());
  EXPECT_EQ(course.Coins, 0);
  DriveTo(3700);
  EXPECT_TRUE(course.youWinMenu->ActiveSelf());
  // The mark named 4000 is already reached at 3700, the winning distance: 8000 for the mark and
  // 30000 for the win make 38000.
  EXPECT_EQ(course.Coins, 8000 + 30000);
  EXPECT_EQ(course.awardedText->text, "8000 Coins Awarded");
  EXPECT_EQ(Preferences::GetInt("c40001"), 3);
  // A kinematic body no longer answers to forces, which holds the car where it won.
  EXPECT_TRUE(player->GetComponent<engine::RigidBody2D>()->IsKinematic());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The course's time stands: the fuel waits. The win panel's own movements do not: the coin total
  // springs back to its size and the banner shows, then leaves.
  float fuel = course.TotalFuel;
  EXPECT_TRUE(course.coinAwardedBox->ActiveSelf());
  Seconds(1);
  EXPECT_FLOAT_EQ(course.CoinTXT->GetTransform().localScale().y, 1);
  EXPECT_TRUE(course.coinAwardedBox->ActiveSelf());
  Seconds(10);
  EXPECT_EQ(course.TotalFuel, fuel);
  EXPECT_FALSE(course.coinAwardedBox->ActiveSelf());
}

TEST_F(DistanceCourseTest, FuelDrainsAndRunningOutLosesEvenAfterARefill) {
  GameManagers& course = Course(1);
  course.TotalFuel = 1;
  Seconds(0.5f);  // two or three drains of 0.3
  // Two drains leave 0.4, and the tolerance also covers a third, which leaves 0.1.
  EXPECT_NEAR(course.TotalFuel, 1 - 0.3f * 2, 0.31f);
  EXPECT_FALSE(course.fuelFinished);
  // The fourth drain takes the last 0.1, and the label then reads 0.
  Seconds(0.5f);
  EXPECT_TRUE(course.fuelFinished);
  EXPECT_EQ(course.FuelTXT->text, "0");

  // A can picked up now fills the tank, yet the loss still comes 3 s after the fuel ran out.
  course.AddFuel(100);
  EXPECT_EQ(course.TotalFuel, 100);
  EXPECT_TRUE(course.fuelFinished);
  Seconds(3.1f);
  EXPECT_TRUE(course.fuelFinished);
  EXPECT_TRUE(course.youLostMenu->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(DistanceCourseTest, AFuelPickupFillsTheTankToAHundredWhateverIsLeft) {
  GameManagers& course = Course(1);
  for (float left : {150.0f, 99.0f, 3.0f}) {
    // A tank at 150 comes down to 100, and 3 left gives 100 and not 103. No frame runs in between,
    // so no drain blurs the exact comparison.
    course.TotalFuel = left;
    course.AddFuel(100);
    EXPECT_EQ(course.TotalFuel, 100) << left;
  }
}

// A pickup and the car's collector, both 2D triggers; the collector is moved in and out by hand.
class PickupTest : public DistanceCourseTest {
 protected:
  // One drain of 0.3 can fall into two frames; the extra 0.01 takes up rounding.
  static constexpr float FUEL_DRAINS_IN_TWO_FRAMES = 0.31f;
  game::ScoreItem& Pickup(game::ScoreType type) {
    SceneObject& o = SceneObject::Create("Pickup");
    // DriveTo(10) puts the car on the pickup and DriveTo(-10) takes it well clear.
    o.GetTransform().SetPosition({10, 0, 0});
    o.AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
    o.AddComponent<engine::SpriteRenderer>();
    auto& item = o.AddComponent<game::ScoreItem>();
    item.type = type;
    return item;
  }
  SceneObject& Collector(const std::string& tag) {
    // As a child of the car the collector moves along with DriveTo, so Course() must have been
    // called first.
    SceneObject& o = SceneObject::Create("Collector", player);
    o.tag = tag;
    o.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    return o;
  }
};

TEST_F(PickupTest, ACoinTotalAtTheEdgeOfItsTypeStaysThereInsteadOfWrapping) {
  // Adding 1000 would give 2147484000, which is 353 more than a 32-bit int can hold, so the total
  // stops at 2147483647, in memory and in the preferences.
  Preferences::SetInt("Coins", 2147483000);
  GameManagers& course = Course(1);
  Pickup(game::ScoreType::Coin).Score = 1000;
  Collector("CoinTrigger");
  // One frame with the two apart, so that the move onto the pickup is a new contact.
  Frames(1);
  DriveTo(10);
  Frames(2);
  EXPECT_EQ(course.Coins, 2147483647);
  EXPECT_EQ(Preferences::GetInt("Coins"), 2147483647);
}

TEST_F(PickupTest, EveryContactOfTheCollectorPaysAgainWhileThePickupFades) {
  GameManagers& course = Course(1);
  game::ScoreItem& coin = Pickup(game::ScoreType::Coin);
  engine::Ref<SceneObject> item(&coin.Owner());
  Collector("CoinTrigger");
  Frames(1);
  DriveTo(10);
  Frames(2);
  EXPECT_EQ(course.Coins, 100);
  // The item goes on counting while it fades, which is why a second contact pays another 100.
  EXPECT_TRUE(coin.Fade && coin.canCompute);
  float y = coin.GetTransform().position().y;
  // Leaving first is needed, as staying on the pickup is still the same contact and pays nothing
  // more.
  DriveTo(-10);
  Frames(2);
  // Back onto the pickup, which has risen meanwhile.
  player->GetTransform().SetPosition(coin.GetTransform().position());
  Frames(2);
  EXPECT_EQ(course.Coins, 200);
  EXPECT_GT(coin.GetTransform().position().y, y);
  // It floats away and is gone once faded out, in well under a second.
  Seconds(1);
  EXPECT_FALSE(item);
}

TEST_F(PickupTest, OnlyTheCollectorPicksUpAndAFuelCanFillsTheTank) {
  GameManagers& course = Course(1);
  game::ScoreItem& can = Pickup(game::ScoreType::Fuel);
  // The collider is the right one but wears the wrong tag, so the first drive onto the can must do
  // nothing.
  SceneObject& other = Collector("Car");
  Frames(1);
  DriveTo(10);
  Frames(2);
  EXPECT_FALSE(can.Fade);
  course.TotalFuel = 20;
  other.tag = "CoinTrigger";
  // Changing the tag does not start a contact, so the car has to leave and come back.
  DriveTo(-10);
  Frames(2);
  DriveTo(10);
  Frames(2);
  EXPECT_TRUE(can.Fade);
  EXPECT_NEAR(course.TotalFuel, 100, FUEL_DRAINS_IN_TWO_FRAMES);
  EXPECT_EQ(course.Coins, 0);
}

TEST_F(PickupTest, TheRoofLeavingTheGroundWithinThreeSecondsCancelsTheLoss) {
  GameManagers& course = Course(1);
  // Plenty of fuel, so that an empty tank cannot cause the loss this test looks for.
  course.TotalFuel = 1000;
  SceneObject& ground = Road({{-50, 0}, {50, 0}});
  ground.tag = "Ground";
  // The sensor sits at the car's own position: it touches the road at y = 0 and is clear of it at
  // y = 5.
  SceneObject& roof = Collector("Untagged");
  roof.AddComponent<game::DeadTrigger>();
  player->GetTransform().SetPosition({0, 5, 0});
  Frames(2);

  // On the roof for 2 s, back on the wheels: no loss, ever.
  player->GetTransform().SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_TRUE(course.isDead);
  Seconds(2);
  player->GetTransform().SetPosition({0, 5, 0});
  Frames(2);
  EXPECT_FALSE(course.isDead);
  // Long past the moment the cancelled loss would have come, 3 s after the first touch.
  Seconds(5);
  EXPECT_FALSE(course.youLostMenu->ActiveSelf());

  // On the roof for good: lost 3 s later, and time stops.
  player->GetTransform().SetPosition({0, 0, 0});
  Frames(2);
  Seconds(2.9f);
  EXPECT_FALSE(course.youLostMenu->ActiveSelf());
  // Together with the 2.9 s before, this steps over the 3 s limit.
  Seconds(0.2f);
  EXPECT_TRUE(course.youLostMenu->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(PickupTest, TheFinishZoneShowsItsMenuForThePlayersCarOnly) {
  SceneObject& menu = Hidden("Finish");
  SceneObject& zone = SceneObject::Create("Zone");
  zone.GetTransform().SetPosition({100, 0, 0});
  auto& volume = zone.AddComponent<engine::BoxCollider3D>();
  volume.isTrigger = true;
  volume.size = {2, 20, 20};
  zone.AddComponent<game::FinishTrigger>().finishMenu = &menu;
  SceneObject& stranger = SceneObject::Create("Stranger");
  stranger.AddComponent<engine::BoxCollider3D>();
  SceneObject& car = SceneObject::Create("Car");
  car.tag = "Player";
  car.AddComponent<engine::BoxCollider3D>().size = {3, 1, 1};

  // The untagged object goes to the very middle of the zone, so only its missing tag can keep the
  // menu hidden.
  stranger.GetTransform().SetPosition({100, 0, 0});
  Frames(2);
  EXPECT_FALSE(menu.ActiveSelf());
  // The car is 3 long and reaches from 97.5 to 100.5, which overlaps the zone from 99 to 101.
  car.GetTransform().SetPosition({99, 0, 0});
  Frames(2);
  EXPECT_TRUE(menu.ActiveSelf());
}

TEST_F(DistanceCourseTest, StoredUpgradeLevelsPickTheControllersValuesAndStrayLevelsStayInRange) {
  // A key is the upgrade's name followed by the car's number, so this is level 1 of the engine of
  // car 2.
  Preferences::SetInt("Engine2", 1);
  Preferences::SetInt("Speed2", 9);       // past the last level
  Preferences::SetInt("Suspension1", 4);  // another car's
  Preferences::SetInt("Engine0", -2);
  auto proto = SceneObject::CreatePrototype("Car");
  auto& controller = proto->AddComponent<game::CarController>();
  controller.motorPower = 1;
  controller.maxSpeed = 2;
  controller.RotateForce = 3;
  auto& loader = proto->AddComponent<game::UpgradeLoader>();
  loader.carController = &controller;
  loader.engineUpgrade = {100, 200, 300};
  loader.speedUpgrade = {10, 20, 30};
  loader.rotateUpgrade = {5, 6, 7};
  // The template takes the prototype over, and later changes to the loader go through car.Root().
  engine::ObjectTemplate car(std::move(proto));

  const struct {
    int carID;
    float power, top, rotate;
  } cases[] = {{2, 200, 30, 5}, {1, 100, 10, 7}, {0, 100, 10, 5}};
  // Car 2 has engine level 1, giving 200, speed level 9 held to the last entry, 30, and no
  // suspension level, so the first entry, 5. Car 1 has suspension level 4, held to the last entry,
  // 7. Car 0 has engine level -2, held to the first entry, 100.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.carID);
    car.Root().GetComponent<game::UpgradeLoader>()->carID = c.carID;
    SceneObject* made = engine::Instantiate(car);
    // The values are read from the copy's own controller straight after Instantiate, so the loader
    // must have set that one, with no frame needed.
    auto* madeController = made->GetComponent<game::CarController>();
    EXPECT_EQ(madeController->motorPower, c.power);
    EXPECT_EQ(madeController->maxSpeed, c.top);
    EXPECT_EQ(madeController->RotateForce, c.rotate);
  }

  // Empty lists leave the controller's own values.
  auto& bare = car.Root().GetComponent<game::UpgradeLoader>()->engineUpgrade;
  // The reference reaches into the template itself, so copies made from now on have no engine
  // values to choose from.
  bare.clear();
  EXPECT_EQ(engine::Instantiate(car)->GetComponent<game::CarController>()->motorPower, 1);
}

TEST_F(DistanceCourseTest, TheStartPointPlacesTheChosenCarAndAnUnknownNumberGivesTheNearest) {
  std::vector<std::shared_ptr<engine::ObjectTemplate>> cars;
  for (const char* name : {"Red", "Blue", "Yellow"})
    cars.push_back(std::make_shared<engine::ObjectTemplate>(SceneObject::CreatePrototype(name)));
  const struct {
    int stored;
    const char* placed;
  } cases[] = {{1, "Blue"}, {0, "Red"}, {7, "Yellow"}, {-1, "Red"}};
  // With three cars the valid numbers are 0 to 2: 7 comes down to 2, the yellow one, and -1 goes
  // up to 0, the red one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Preferences::SetInt("SelectedCar", c.stored);
    SceneObject& start = SceneObject::Create("Start");
    start.GetTransform().SetPosition({4, 2, 0});
    start.AddComponent<game::StartPoint>().cars = cars;
    Frames(1);
    SceneObject* car = engine::Runtime::FindByName(c.placed);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetTransform().position().x, 4);
    EXPECT_EQ(car->GetTransform().position().y, 2);
    // The red car is expected twice, and a leftover from an earlier case would be found by name in
    // place of the new one.
    engine::DestroyImmediate(car);
    engine::DestroyImmediate(&start);
  }
}

}  // namespace
}  // namespace driving_test

namespace driving_test {
namespace {

// The harder course as the game has it, driven with the gas held down all the way: the slowest car
// must reach the win with fuel to spare, picking up the cans on the way.
class CourseDriveTest : public DistanceCourseTest {
 protected:
  void SetUp() override {
    DistanceCourseTest::SetUp();
    engine::AssetStore::Get();
    // Registering the courses by name is what lets LoadScene find them.
    engine::SceneManager::Get().Builds().Add({"HillsCourse", 60, "distance/scenes/HillsCourse.json"});
    engine::SceneManager::Get().Builds().Add({"MountainCourse", 61, "distance/scenes/MountainCourse.json"});
  }
};

TEST_F(CourseDriveTest, TheHarderCourseIsWonOnHeldGasWithoutRunningOutOfFuel) {
  const struct {
    const char* course;
    int car;
  } cases[] = {{"MountainCourse", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.course) + " car " + std::to_string(c.car));
    engine::Time::SetTimeScale(1);
    Preferences::DeleteAll();
    Preferences::SetInt("SelectedCar", c.car);
    Preferences::SetInt("SelectedLevel", 1);
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene(c.course));
    Frames(3);
    GameManagers* course = engine::Runtime::FindObjectOfType<GameManagers>();
    ASSERT_NE(course, nullptr);
    Key(engine::Key::Right, true);
    // The fuel is followed in every frame, because cans fill the tank up again and the level at
    // the end would hide a near miss.
    float lowest = 100;
    // Seven minutes of driving at most; the slowest car needs about five.
    bool done = FramesUntil(
        [&] {
          lowest = std::min(lowest, course->TotalFuel);
          // A win and a loss both stop time, so this only tells that the drive is over; the checks
          // below tell which it was.
          return engine::Time::timeScale() == 0;
        },
        60 * 60 * 7);
    // The key is let go before the first check that can leave the test.
    Key(engine::Key::Right, false);
    ASSERT_TRUE(done) << "stuck at " << course->DistanceTemp;
    EXPECT_TRUE(course->youWinMenu->ActiveSelf()) << "lost at " << course->DistanceTemp;
    EXPECT_FALSE(course->fuelFinished);
    EXPECT_GT(lowest, 10) << "the tank ran low";
    EXPECT_TRUE(course->c4000);
    EXPECT_EQ(Preferences::GetInt("c40001"), 3);
    Frames(1);
  }
}

}  // namespace
}  // namespace driving_test
