// A car that cannot get going again is lifted back onto the road a little behind where it stopped,
// upright and at rest, with a puff and a sound: on the course "Level" and on a distance course, for
// every car; a car that is only slow on a steep hill is left to climb it.
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/driving/CarRecovery.h"
#include "game/driving/GameManagers.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

const char* const CARS[] = {"Red", "Blue", "Yellow", "Green"};

class CarRecoveryTest : public ShippedCourseTest {
 protected:
  void SetUp() override {
    ShippedCourseTest::SetUp();
    engine::Random::Seed(1);
    engine::Time::SetTimeScale(1);
    engine::SceneManager::Get().Builds().Add({"HillsCourse", 60, "distance/scenes/HillsCourse.json"});
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    ShippedCourseTest::TearDown();
  }
  static float Tilt(const engine::RigidBody2D& body) {
    float z = body.Rotation();
    return std::min(z, 360 - z);
  }
};

// A wall across the road just after the start: the car drives into it on held gas and stays there.
TEST_F(CarRecoveryTest, ACarWedgedUnderHeldGasIsLiftedBackBehindUprightAndAtRestAndDrivesOnAgain) {
  for (const char* colour : CARS) {
    SCOPED_TRACE(colour);
    engine::Ref<game::Car> car = LevelWithCar(colour);
    ASSERT_TRUE(car);
    Road({{8, 0}, {8, 8}});
    engine::Ref<game::CarController> controller = car->Controller();
    auto* recovery = controller->GetComponent<game::CarRecovery>();
    ASSERT_NE(recovery, nullptr);
    engine::RigidBody2D* body = controller->carbody.Get();
    Frames(30);
    Key(engine::Key::Right, true);
    // The last moment the car got on, and where it stood when it was lifted.
    float best = body->Position().x;
    int lastProgress = 0, frame = 0;
    engine::Vec2 stopped;
    for (; frame < 15 * 60 && recovery->Recoveries() == 0; ++frame) {
      stopped = body->Position();
      runtime->Step();
      if (body->Position().x > best + game::CarRecovery::PROGRESS_DISTANCE) {
        best = body->Position().x;
        lastProgress = frame;
      }
    }
    ASSERT_EQ(recovery->Recoveries(), 1);
    float waited = (frame - lastProgress) / 60.0f;
    EXPECT_GE(waited, recovery->stuckSeconds - 0.1f);
    EXPECT_LT(waited, recovery->stuckSeconds + 1.0f);
    engine::Vec2 placed = body->Position();
    EXPECT_LT(placed.x, stopped.x - 1);
    EXPECT_GT(placed.x, stopped.x - 2 * recovery->backDistance);
    EXPECT_NEAR(placed.y, recovery->rideHeight, 0.3f);  // just over the flat road
    EXPECT_LT(Tilt(*body), 3);
    EXPECT_LT(body->Velocity().Length(), 0.5f);
    EXPECT_GT(recovery->puff->ParticleCount(), 0);
    EXPECT_TRUE(recovery->sound->IsPlaying());
    EXPECT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);
    // Still on the gas: off it goes again, into the wall again, and this time it is put down further
    // back for a longer run at it.
    Frames(60);
    EXPECT_GT(body->Position().x, placed.x + 1);
    ASSERT_TRUE(FramesUntil([&] { return recovery->Recoveries() == 2; }, 10 * 60));
    EXPECT_LT(body->Position().x, placed.x - recovery->backDistance + 0.5f);
    Key(engine::Key::Right, false);
  }
}

// Steeper than any climb of the course, from a standing start at its foot: every car crawls up it on
// held gas for longer than the car may go without headway, and none is lifted back.
TEST_F(CarRecoveryTest, ACarThatIsOnlySlowOnASteepHillIsLeftToClimbIt) {
  const float slope = 28 * engine::DEG2RAD;
  const engine::Vec2 foot{2.2f, 0}, top = foot + engine::Vec2{std::cos(slope), std::sin(slope)} * 22;
  for (const char* colour : CARS) {
    SCOPED_TRACE(colour);
    engine::Ref<game::Car> car = LevelWithCar(colour);
    ASSERT_TRUE(car);
    Road({{-2, 0}, foot, top, top + engine::Vec2{30, 0}});
    // The car wash stands at the hill: its marker is put out of the way.
    engine::Runtime::FindByName("TapMarker")->GetComponent<engine::Collider2D>()->SetEnabled(false);
    engine::Ref<game::CarController> controller = car->Controller();
    auto* recovery = controller->GetComponent<game::CarRecovery>();
    engine::RigidBody2D* body = controller->carbody.Get();
    Frames(30);
    Key(engine::Key::Right, true);
    int climbing = 0;
    bool up = FramesUntil(
        [&] {
          if (body->Position().x > foot.x + 1 && body->Position().x < top.x) ++climbing;
          return body->Position().x > top.x + 2 || recovery->Recoveries() > 0;
        },
        40 * 60);
    Key(engine::Key::Right, false);
    EXPECT_TRUE(up);
    EXPECT_EQ(recovery->Recoveries(), 0);
    EXPECT_GT(climbing / 60.0f, recovery->stuckSeconds) << "a quick climb proves nothing";
  }
}

// A car model that can tip over (no tilt limit) on its roof: in the level it is lifted back onto its
// wheels; on a distance course the course's own rule decides (the run is lost), so it is left there.
TEST_F(CarRecoveryTest, ACarOnItsRoofIsLiftedBackInTheLevelAndLosesTheRunOnADistanceCourse) {
  for (bool distance : {false, true}) {
    SCOPED_TRACE(distance ? "HillsCourse" : "Level");
    TearDown();
    SetUp();
    if (distance) {
      ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HillsCourse"));
    } else {
      ASSERT_TRUE(LoadLevel());
    }
    Frames(30);
    auto* controller = engine::Runtime::FindObjectOfType<game::CarController>();
    ASSERT_NE(controller, nullptr);
    auto* recovery = controller->GetComponent<game::CarRecovery>();
    game::Car* car = controller->GetComponentInParent<game::Car>();
    ASSERT_TRUE(recovery && car);
    controller->maxClampRotation = 180;
    car->PlaceAt({20, 4, 0});
    car->GetTransform().SetEulerAngles({0, 0, 180});
    auto* course = engine::Runtime::FindObjectOfType<game::GameManagers>();
    auto lost = [&] { return course && course->youLostMenu->ActiveSelf(); };
    EXPECT_TRUE(FramesUntil([&] { return recovery->Recoveries() > 0 || lost(); }, 6 * 60));
    EXPECT_EQ(recovery->Recoveries(), distance ? 0 : 1);
    EXPECT_EQ(lost(), distance);
    if (!distance) {
      EXPECT_LT(Tilt(*controller->carbody), 3);
      EXPECT_LT(controller->carbody->Position().x, 20);
    }
  }
}

}  // namespace
}  // namespace driving_test
