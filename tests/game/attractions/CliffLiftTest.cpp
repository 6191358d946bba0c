// The cliff lift of the course "Level" never strands the car below the plateau: a car that comes in too
// fast stops against the cliff on the platform and rides up; a car that is off the platform when the
// move would start is not dragged up beside it and is taken again once it comes back; a car put down on
// the platform is taken up too.
#include "engine/core/Random.h"
#include "game/attractions/LiftScript.h"
#include "game/driving/CarRecovery.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

class CliffLiftTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    engine::Random::Seed(1);
    car = CarryIn("driving/cars/YellowCar.json");
    ASSERT_TRUE(car);
    ASSERT_TRUE(LoadLevel());
    engine::Transform* platform = engine::Runtime::FindByName("CliffLift")->GetTransform().Find("Platform");
    ASSERT_NE(platform, nullptr);
    lift = platform->GetComponent<game::LiftScript>();
    Frames(30);
  }
  engine::Vec2 CarAt() const { return car->Controller()->carbody->Position(); }
  static bool Is(game::GameState s) { return game::LevelManager::GameState() == s; }
  // Puts the car on the road before a lift, moving at that speed.
  void Approach(float x, float speed, float road = 0) {
    car->PlaceAt({x, road + 1.6f, 0});
    for (engine::RigidBody2D* body : {car->Controller()->carbody.Get(), car->Controller()->motorWheel->ConnectedBody(),
                                      car->Controller()->frontWheel->ConnectedBody()})
      body->SetVelocity({speed, 0});
  }

  engine::Ref<game::Car> car;
  engine::Ref<game::LiftScript> lift;
};

// A car that comes in fast slides onto the platform under the takeover's brake, before the lift's own
// gas would drive it there; faster still, the brake cannot stop it before the platform's end. Either
// way it rides up on the platform and drives off onto the plateau on the gas still held.
TEST_F(CliffLiftTest, ACarComingInFastRidesUpOnThePlatform) {
  for (float speed : {12.0f, 18.0f, 40.0f}) {
    SCOPED_TRACE(speed);
    TearDown();
    SetUp();
    Approach(440, speed);
    Key(engine::Key::Right, true);
    bool underThePlateau = false, offThePlatform = false;
    ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::LIFT); }, 5 * 60));
    ASSERT_TRUE(FramesUntil(
        [&] {
          underThePlateau |= CarAt().x > 466 && CarAt().y < 18;
          offThePlatform |= lift->IsMoving() && CarAt().y < lift->GetTransform().position().y;
          return Is(game::GameState::CARDRIVE);
        },
        20 * 60));
    EXPECT_GT(CarAt().y, 19.5f);
    EXPECT_FALSE(underThePlateau);
    EXPECT_FALSE(offThePlatform);
    ASSERT_TRUE(FramesUntil([&] { return CarAt().x > 475; }, 5 * 60));
    Key(engine::Key::Right, false);
    EXPECT_EQ(car->Controller()->GetComponent<game::CarRecovery>()->Recoveries(), 0);
  }
}

// A car put down on the waiting platform (as the rescue of a stuck car may do) never passed the START
// zone: the STOP zone takes it over all the same, and up it goes.
TEST_F(CliffLiftTest, ACarPutDownOnTheWaitingPlatformIsTakenUp) {
  car->PlaceAt({463, 1.6f, 0});
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::LIFT); }, 2 * 60));
  ASSERT_TRUE(FramesUntil([&] { return lift->IsMoving(); }, 5 * 60));
  Key(engine::Key::Right, true);  // the child's gas does nothing on the moving platform
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::CARDRIVE); }, 10 * 60));
  EXPECT_GT(CarAt().y, 19.5f);
  ASSERT_TRUE(FramesUntil([&] { return CarAt().x > 475; }, 5 * 60));
  Key(engine::Key::Right, false);
}

TEST_F(CliffLiftTest, ACarOffThePlatformWhenTheMoveWouldStartIsLetGoAndTakenAgain) {
  Approach(450, 0);
  Key(engine::Key::Right, true);
  // Taken over, driven onto the platform, stopped: then it is moved off before the platform goes.
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::LIFT); }, 10 * 60));
  ASSERT_TRUE(FramesUntil([&] { return CarAt().x > 459; }, 10 * 60));
  Key(engine::Key::Right, false);
  Frames(30);
  car->PlaceAt({445, 1.6f, 0});
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::CARDRIVE); }, 5 * 60));
  EXPECT_FALSE(lift->IsMoving());
  EXPECT_NEAR(lift->GetTransform().position().y, 0, 0.01f);
  EXPECT_LT(CarAt().y, 3);
  // Back to the lift on the gas: it takes the car again and carries it up.
  Key(engine::Key::Right, true);
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::LIFT); }, 10 * 60));
  ASSERT_TRUE(FramesUntil([&] { return Is(game::GameState::CARDRIVE); }, 20 * 60));
  Key(engine::Key::Right, false);
  EXPECT_GT(CarAt().y, 19.5f);
}

}  // namespace
}  // namespace attractions_test
