// The driving input: the pedal operations, how the game state gates and lets go of them, the auto events
// of the attractions, the second pedal receiver and the pointer-press dispatcher.
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/driving/InputControllerWithoutGame.h"
#include "game/driving/InputSystem.h"
#include "tests/game/driving/DrivingFixture.h"

namespace driving_test {
namespace {

using game::GameState;

// Records what the second drive is told.
struct PedalEvents {
  std::vector<int> pressed, released;
  int pressedToken = 0, releasedToken = 0;
  // The handlers write through this, so the destructor has to remove them by their tokens while
  // the vectors still exist. Construct the recorder before the state change or press under test:
  // whatever was invoked earlier is missing from the lists.
  PedalEvents() {
    pressedToken = game::CarMovement::OnAccelerateButtonPressed.Add([this](int d) { pressed.push_back(d); });
    releasedToken = game::CarMovement::OnAccelerateButtonReleased.Add([this](int d) { released.push_back(d); });
  }
  ~PedalEvents() {
    game::CarMovement::OnAccelerateButtonPressed.Remove(pressedToken);
    game::CarMovement::OnAccelerateButtonReleased.Remove(releasedToken);
  }
};

// Every test starts with a level, a waking car and a pedal receiver that has already found that
// car. The level's state is left to the test, as the gating depends on it.
class InputTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    level = &engine::SceneObject::Create("Level").AddComponent<game::LevelManager>();
    car = MakeCar({0, 3});
    // The fixture lays no road, so under gravity the body and both wheels would fall away during
    // the frames run here.
    for (auto* b : {car.body, car.back, car.front}) b->SetGravityScale(0);
    car.Wake();
    input = &engine::SceneObject::Create("Input").AddComponent<game::InputController>();
    // The car is looked for 0.3 seconds after the first frame.
    Frames(1);
    EXPECT_FALSE(input->carController);
    // Frames are a sixtieth of a second, so the 0.3 seconds take about 18 of them; 30 leaves a
    // margin and the wait ends as soon as the reference is set.
    FramesUntil([this] { return static_cast<bool>(input->carController); }, 30);
  }
  game::LevelManager* level = nullptr;
  TestCar car;
  game::InputController* input = nullptr;
};

// The world is rebuilt through DrivingTest::SetUp, because InputTest's own would wait until the
// car is found. The members level, car and input belong to the world torn down, so the test works
// with its locals.
TEST_F(InputTest, BeforeTheCarIsFoundThePedalsReachNoCar) {
  TearDown();
  DrivingTest::SetUp();
  engine::SceneObject::Create("Level").AddComponent<game::LevelManager>().ChangeGameState(GameState::CARDRIVE);
  TestCar t = MakeCar({0, 3});
  t.Wake();
  auto& early = engine::SceneObject::Create("Input").AddComponent<game::InputController>();
  // Five frames are about 0.08 seconds, well inside the 0.3 the receiver waits before it looks for
  // the car.
  Frames(5);
  early.OnAccelerateButtonDown(1);
  // The press is dropped before it reaches the shared pedal value, whereas Gas() below writes that
  // value without needing a car.
  EXPECT_EQ(game::InputController::CurrentInputValue, 0);
  early.Gas();  // only the pedal value changes
  EXPECT_EQ(game::InputController::CurrentInputValue, 1);
  EXPECT_EQ(t.controller->HoriTemp, 0);
  // With the five before, 25 frames or about 0.42 seconds have passed, so the search has run.
  Frames(20);
  EXPECT_EQ(early.carController.Get(), t.controller);
}

// One press and release in each direction is followed through three places that must agree: the
// finger state, the car's pedal and the static value that other drive code reads.
TEST_F(InputTest, InCarDriveThePedalsPressAndReleaseTheCar) {
  PedalEvents events;
  level->ChangeGameState(GameState::CARDRIVE);
  struct Case {
    int dir;
    float pedal;
  };
  for (Case c : {Case{1, 1}, Case{-1, -1}}) {
    input->OnAccelerateButtonDown(c.dir);
    EXPECT_TRUE(input->IsButtonDown());
    EXPECT_EQ(car.controller->HoriTemp, c.pedal);
    EXPECT_EQ(game::InputController::CurrentInputValue, c.dir);
    input->OnAccelerateButtonUp(c.dir);
    EXPECT_FALSE(input->IsButtonDown());
    EXPECT_EQ(car.controller->HoriTemp, 0);
    EXPECT_EQ(game::InputController::CurrentInputValue, 0);
  }
  // The recorder was listening before the change to CARDRIVE, so the exact lists also show that
  // entering the state with nothing held tells the second drive nothing.
  EXPECT_EQ(events.pressed, (std::vector<int>{1, -1}));
  EXPECT_EQ(events.released, (std::vector<int>{1, -1}));
  // A press without a direction tells the second drive but neither accelerates nor brakes.
  input->OnButtonPressed(0);
  EXPECT_EQ(events.pressed.back(), 0);
  EXPECT_EQ(car.controller->HoriTemp, 0);
  EXPECT_EQ(game::InputController::CurrentInputValue, 0);
}

// The finger and the pedal value are separate states: a state that takes the car over overwrites
// the value with -1, while the direction held stays known and is applied again on the return to
// CARDRIVE.
TEST_F(InputTest, APressOutsideCarDriveIsRememberedAndDrivesOnceTheCarIsHandedBack) {
  PedalEvents events;
  level->ChangeGameState(GameState::LIFT);
  input->OnAccelerateButtonDown(1);
  EXPECT_TRUE(input->IsButtonDown());
  EXPECT_EQ(car.controller->HoriTemp, -1);  // braked by the lift, not moved by the press
  // The single entry is the lift's own brake; the gas pressed during the lift is not passed on to
  // the second drive.
  EXPECT_TRUE(events.pressed == std::vector<int>{-1});
  level->ChangeGameState(GameState::MINIGAME);
  EXPECT_TRUE(input->IsButtonDown());  // the finger is still on the pedal
  EXPECT_EQ(game::InputController::CurrentInputValue, -1);
  EXPECT_EQ(car.controller->HoriTemp, -1);
  // The second drive has been told to let go of the gas although IsButtonDown() is still true, so
  // the events follow who drives the car and not the finger.
  EXPECT_EQ(events.released, std::vector<int>{1});
  level->ChangeGameState(GameState::CARDRIVE);
  EXPECT_EQ(game::InputController::CurrentInputValue, 1);
  EXPECT_EQ(car.controller->HoriTemp, 1);
  EXPECT_EQ(events.pressed.back(), 1);
}

// The mini-game, lift and game over give -1 whatever is held. The roller coaster turns a held
// pedal of either direction into gas, so a held -1 becomes 1, but with nothing held the pedal
// stays at 0.
TEST_F(InputTest, StatesThatTakeTheCarOverBrakeItOrLetGoOfThePedal) {
  struct Case {
    const char* name;
    int held;  // 0: no pedal held
    GameState state;
    int value;    // CurrentInputValue after
    float pedal;  // controller's pedal state after
  };
  const Case cases[] = {
      {"mini-game, gas held", 1, GameState::MINIGAME, -1, -1},
      {"game over, nothing held", 0, GameState::GAMEOVER, -1, -1},
      {"lift, brake held", -1, GameState::LIFT, -1, -1},
      {"roller coaster, gas held", 1, GameState::ROLLERCOASTER, 1, 1},
      {"roller coaster, brake held", -1, GameState::ROLLERCOASTER, 1, 1},
      {"roller coaster, nothing held", 0, GameState::ROLLERCOASTER, 0, 0},
      {"back to driving: the gas pressed meanwhile drives at once", 1, GameState::CARDRIVE, 1, 1},
      {"back to driving: the brake pressed meanwhile brakes", -1, GameState::CARDRIVE, -1, -1},
      {"back to driving, nothing held", 0, GameState::CARDRIVE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting state must differ from the one tested, so that the second change is a real one.
    // For CARDRIVE the pedal is therefore pressed during a mini-game, which is what "meanwhile" in
    // the case names means.
    level->ChangeGameState(c.state == GameState::CARDRIVE ? GameState::MINIGAME : GameState::CARDRIVE);
    // The cases share one receiver and one car, and the state just entered may have braked.
    // Without this release, a leftover -1 could fail the cases that expect 0.
    input->ReleaseGasBrake();
    if (c.held) input->OnAccelerateButtonDown(c.held);
    level->ChangeGameState(c.state);
    EXPECT_EQ(input->IsButtonDown(), c.held != 0);
    EXPECT_EQ(game::InputController::CurrentInputValue, c.value);
    EXPECT_EQ(car.controller->HoriTemp, c.pedal);
    // Lifts the finger before the next case, whose IsButtonDown() check would otherwise see this
    // one's press.
    input->OnAccelerateButtonUp(c.held);
  }
}

// The attractions' events go past the gating that holds back a child's press: after GAMEOVER has
// braked the car to -1, the event still sets 1.
TEST_F(InputTest, TheAutoEventsDriveTheCarInAnyState) {
  for (GameState s : {GameState::LIFT, GameState::ROLLERCOASTER, GameState::GAMEOVER}) {
    SCOPED_TRACE(game::GameStateName(s));
    level->ChangeGameState(s);
    game::InputController::OnAutoAccelerateButtonPressedEvent.Invoke(1);
    EXPECT_EQ(car.controller->HoriTemp, 1);
    game::InputController::OnAutoAccelerateButtonReleasedEvent.Invoke(1);
    EXPECT_EQ(car.controller->HoriTemp, 0);
    game::InputController::OnAutoAccelerateButtonPressedEvent.Invoke(-1);
    EXPECT_EQ(car.controller->HoriTemp, -1);
  }
}

// The jump replaces the vertical speed and keeps the horizontal one: {3, 0} becomes {3, 8} on the
// ground and stays {3, 0} in the air. No frame runs between setting IsGrounded and the check, so
// no physics step can alter either.
TEST_F(InputTest, AJumpLiftsOnlyAGroundedCar) {
  input->jumpSpeed = 8;
  for (bool grounded : {true, false}) {
    SCOPED_TRACE(grounded);
    car.body->SetVelocity({3, 0});
    car.controller->IsGrounded = grounded;
    input->Jump();
    EXPECT_EQ(car.body->Velocity(), (engine::Vec2{3, grounded ? 8.0f : 0.0f}));
  }
}

TEST_F(InputTest, TheSecondReceiverActsOnPressesOnlyWhileTheLevelLoads) {
  PedalEvents events;
  car.car->SetEnabled(false);  // no car answers LOADGAME here, so the level stays in it
  auto& other = engine::SceneObject::Create("Other").AddComponent<game::InputControllerWithoutGame>();
  // Half a second for the new receiver to find the car; the next line stops the test if it has
  // not.
  Frames(30);
  ASSERT_EQ(other.carController.Get(), car.controller);
  level->ChangeGameState(GameState::CARDRIVE);
  other.CnOnAccelrateButtoneDown(1);
  EXPECT_EQ(car.controller->HoriTemp, 0);
  EXPECT_TRUE(other.IsButtonDown());
  other.CnOnAccelrateButtoneUp(1);
  EXPECT_EQ(events.released, std::vector<int>{1});  // told, but the pedal state stays

  level->ChangeGameState(GameState::LOADGAME);
  // Drops what the state change logged, so that the exact comparison below covers the two presses
  // alone.
  log.Clear();
  other.CnOnAccelrateButtoneDown(1);
  EXPECT_EQ(car.controller->HoriTemp, 1);
  other.CnOnAccelrateButtoneDown(-1);
  EXPECT_EQ(car.controller->HoriTemp, -1);
  // Each press logs three lines: the call, the controller found and the branch taken. They are
  // compared word for word, so the spelling in the handler's messages has to stay as it is.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"CnOnAccelrateButtoneDown", "Car controller is :: Body (CarController)",
                                      "Acceleration Applied", "CnOnAccelrateButtoneDown",
                                      "Car controller is :: Body (CarController)", "Brake Applied"}));
  other.CnOnAccelrateButtoneUp(-1);
  EXPECT_EQ(car.controller->HoriTemp, -1);  // not released by the pointer-up

  // A mini-game brakes the car, after letting go of a held pedal.
  other.CnOnAccelrateButtoneDown(1);
  log.Clear();
  level->ChangeGameState(GameState::MINIGAME);
  EXPECT_TRUE(log.Contains("CbOnGSGStateChangeEvent"));
  // Here the two receivers differ: this one forgets the finger when a mini-game starts, while
  // InputController keeps it to drive on afterwards.
  EXPECT_FALSE(other.IsButtonDown());
  EXPECT_EQ(car.controller->HoriTemp, -1);
}

// Takes a press when told to, and counts the presses it was offered.
class Listener : public engine::Behaviour, public game::IInput {
 public:
  bool takes = false;
  int offered = 0;
  // A non-null return claims the press and ends the dispatcher's round; null passes it to the next
  // listener.
  IInput* OnPointerDown(const engine::PointerEventData&) override {
    ++offered;
    return takes ? this : nullptr;
  }
};

// Built on the plain DrivingTest, since the dispatcher needs neither a level nor a car, just a
// camera and a collider for the pointer to hit.
TEST_F(DrivingTest, TheDispatcherOffersAPressInOrderUntilOneTakesIt) {
  engine::SceneObject& cam = engine::SceneObject::Create("Camera");
  cam.tag = engine::Camera::MAIN_CAMERA_TAG;
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>();
  runtime->System<engine::EventSystem>();
  engine::SceneObject& pad = engine::SceneObject::Create("Pad");
  pad.AddComponent<engine::BoxCollider2D>().SetSize({4, 4});
  auto& dispatcher = pad.AddComponent<game::InputSystem>();
  EXPECT_EQ(game::InputSystem::instance(), &dispatcher);
  auto& a = engine::SceneObject::Create("A").AddComponent<Listener>();
  auto& b = engine::SceneObject::Create("B").AddComponent<Listener>();
  auto& c = engine::SceneObject::Create("C").AddComponent<Listener>();
  b.takes = true;
  Frames(1);

  auto press = [&] {
    // Projecting the world origin, where the pad's four by four box is centred, makes the press
    // hit it whatever the screen size. The button is let go in a frame of its own so that the next
    // press counts as a new one.
    engine::Vec3 at = cam.GetComponent<engine::Camera>()->WorldToScreenPoint({0, 0, 0});
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, at.xy(), 0, 0, 1});
    Frames(1);
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, at.xy(), 0, 0, 1});
    Frames(1);
  };
  press();  // nobody listens yet
  // "Down" is logged once per press and not per listener: the count is 1 with an empty list and
  // rises to just 2 when two listeners are asked.
  EXPECT_EQ(log.Count("Down"), 1u);
  dispatcher.inputListeners = {&a, &b, &c};
  press();
  EXPECT_EQ(log.Count("Down"), 2u);
  EXPECT_EQ(a.offered, 1);
  EXPECT_EQ(b.offered, 1);
  EXPECT_EQ(c.offered, 0);  // b took it
}

}  // namespace
}  // namespace driving_test
