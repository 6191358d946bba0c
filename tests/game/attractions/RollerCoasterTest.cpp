// Roller-coaster zones and sequences with the red car moved into the zones: entering a zone arms
// exactly its successors; START hands the car the coaster force and suspensions, END puts back what
// the last START saved (nothing, before any START) and gives the car back; the demonstration rider.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/attractions/RollerCoasterScript.h"
#include "game/attractions/RollerDemo.h"
#include "tests/game/attractions/AttractionsFixture.h"

namespace attractions_test {
namespace {

using T = game::RollerTriggerType;

// These tests put the car straight into trigger zones instead of driving it there. Zone builds a
// trigger and Enter moves the car into it and steps the physics; the outcome is then read from the
// zones' armed state, the car's force and wheel suspension, the pedal input and the level's state.
// SetUp has to let the car settle before it switches to CARDRIVE, because the driving input must
// have found the car by then. The demonstration rider at the end has a fixture of its own and
// needs neither car nor zones.
class RollerCoasterTest : public AttractionsTest {
 protected:
  void SetUp() override {
    AttractionsTest::SetUp();
    level = &engine::SceneObject::Create("Level").AddComponent<game::LevelManager>();
    engine::SceneObject& input = engine::SceneObject::Create("Input");
    input.AddComponent<game::InputController>();
    // Long enough to carry the car at every zone position used below, up to x = 150.
    Road({{-20, 0}, {300, 0}});
    car = CarryIn("driving/cars/RedCar.json");
    ASSERT_TRUE(car);
    car->GetTransform().SetPosition({-10, 1.3f});
    Frames(40);  // settled, and found by the driving input
    level->ChangeGameState(game::GameState::CARDRIVE);
  }
  // The next argument names the type whose entry arms this zone, so it points back along the ride:
  // a zone made with next START is armed when the car enters START.
  game::RollerTrigger& Zone(T type, T next, float x, bool armed) {
    engine::SceneObject& o = engine::SceneObject::Create("Zone");
    o.GetTransform().SetPosition({x, 1.5f});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    // Centred at y = 1.5, the box reaches from the road up to y = 3, and half a unit to either
    // side of x.
    box.SetSize({1, 3});
    box.SetIsTrigger(true);
    box.SetEnabled(armed);
    auto& zone = o.AddComponent<game::RollerTrigger>();
    zone.rollerTriggerType = type;
    zone.nextOnTrigger = next;
    return zone;
  }
  game::RollerCoasterScript& Coaster() {
    auto& coaster = engine::SceneObject::Create("Coaster").AddComponent<game::RollerCoasterScript>();
    coaster.wheelFrequencyForRoller = 9;
    return coaster;
  }
  // Moves the car (still) into a zone and lets the physics see it there.
  void Enter(const game::RollerTrigger& zone) {
    engine::Vec3 p = zone.GetTransform().position();
    car->GetTransform().SetPosition({p.x, 1.3f});
    // The wheels have positions of their own under the car; resetting them keeps offsets from
    // before the jump from pulling at the car.
    for (auto& wheel : car->WheelTransforms()) wheel->SetLocalPosition({});
    Frames(2);
  }
  engine::ConstantForce2D& Force() { return *car->Controller()->GetComponent<engine::ConstantForce2D>(); }
  // The motor wheel is the back one.
  float Frequency(bool front) {
    return (front ? car->Controller()->frontWheel : car->Controller()->motorWheel)->Suspension().frequency;
  }

  game::LevelManager* level = nullptr;
  engine::Ref<game::Car> car;
};

TEST_F(RollerCoasterTest, EnteringAZoneArmsExactlyTheZonesThatFollowIt) {
  struct Case {
    T entered;
    bool start, first, second, end;  // armed afterwards
  };
  const Case cases[] = {
      {T::START, false, true, false, false},
      {T::FIRSTCOLLIDER, false, false, true, false},
      {T::SECONDCOLLIDER, false, false, false, true},
      {T::END, true, false, false, false},
  };
  // The order must match the enum's values, because the loop picks the entered zone by its type's
  // number. All four start armed, so the first case also shows that zones which do not follow
  // START are switched off.
  game::RollerTrigger* zones[] = {&Zone(T::START, T::END, 0, true), &Zone(T::FIRSTCOLLIDER, T::START, 30, true),
                                  &Zone(T::SECONDCOLLIDER, T::FIRSTCOLLIDER, 60, true),
                                  &Zone(T::END, T::SECONDCOLLIDER, 90, true)};
  // A second zone of the entered type keeps its state, armed or not.
  game::RollerTrigger& twinArmed = Zone(T::FIRSTCOLLIDER, T::START, 120, true);
  game::RollerTrigger& twinDisarmed = Zone(T::FIRSTCOLLIDER, T::START, 150, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.entered));
    game::RollerTrigger& entered = *zones[static_cast<int>(c.entered)];
    // Armed by hand, as a fresh ride would find it.
    entered.GetComponent<engine::Collider2D>()->SetEnabled(true);
    // Earlier entries may have switched the twins, so their state is taken just before this one.
    bool twinWas = twinArmed.IsArmed(), otherTwinWas = twinDisarmed.IsArmed();
    Enter(entered);
    EXPECT_EQ(zones[0]->IsArmed(), c.start);
    EXPECT_EQ(zones[1]->IsArmed(), c.first);
    EXPECT_EQ(zones[2]->IsArmed(), c.second);
    EXPECT_EQ(zones[3]->IsArmed(), c.end);
    // Both twins follow START, so other entries may rightly change them; only an entry of their
    // own type must leave them alone.
    if (c.entered == T::FIRSTCOLLIDER) {
      EXPECT_EQ(twinArmed.IsArmed(), twinWas);
      EXPECT_EQ(twinDisarmed.IsArmed(), otherTwinWas);
    }
  }
}

TEST_F(RollerCoasterTest, ZonesSwitchTheirTrackCollidersOnAndOff) {
  // Both tracks hang above the car, so switching them does not disturb its stand on the road.
  engine::EdgeCollider2D& on = *Road({{0, 5}, {10, 5}}).GetComponent<engine::EdgeCollider2D>();
  engine::EdgeCollider2D& off = *Road({{0, 8}, {10, 8}}).GetComponent<engine::EdgeCollider2D>();
  // Each collider starts in the state opposite to the one expected, so both checks need a real
  // change.
  on.SetEnabled(false);
  game::RollerTrigger& zone = Zone(T::FIRSTCOLLIDER, T::START, 0, true);
  zone.onColliderList = {&on};
  zone.offColliderList = {&off};
  Enter(zone);
  EXPECT_TRUE(on.IsEnabled());
  EXPECT_FALSE(off.IsEnabled());
  EXPECT_FALSE(zone.IsArmed());  // fires once
}

TEST_F(RollerCoasterTest, StartGivesTheCoasterForceAndEndRestoresWhatItSaved) {
  game::RollerCoasterScript& coaster = Coaster();
  game::RollerTrigger& start = Zone(T::START, T::END, 0, true);
  game::RollerTrigger& end = Zone(T::END, T::START, 40, false);
  // Read before START overwrites them; END must bring back exactly these values.
  const engine::Vec2 before = Force().RelativeForce();
  const float front = Frequency(true), back = Frequency(false);
  Enter(start);
  EXPECT_EQ(game::LevelManager::GameState(), game::GameState::ROLLERCOASTER);
  // The level's state has changed by the time Enter returns, while the force, suspension and gas
  // are given some frames to follow.
  Frames(20);
  EXPECT_EQ(Force().RelativeForce(), car->carData->rollerCoasterConstantForce);
  EXPECT_EQ(Frequency(true), 9);
  EXPECT_EQ(Frequency(false), 9);
  EXPECT_EQ(game::InputController::CurrentInputValue, 1);  // given gas
  EXPECT_EQ(coaster.OriginalInfo().orgConstantForce, before);
  EXPECT_TRUE(end.IsArmed());  // armed by START, its successor

  Enter(end);
  EXPECT_EQ(Force().RelativeForce(), before);
  EXPECT_TRUE(Force().IsEnabled());
  EXPECT_EQ(Frequency(true), front);
  EXPECT_EQ(Frequency(false), back);
  // The force and suspension are back at once, but the pedals and the level's state are checked
  // only after these frames.
  Frames(20);
  EXPECT_EQ(game::InputController::CurrentInputValue, 0);  // pedals let go
  EXPECT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);
}

TEST_F(RollerCoasterTest, EndBeforeAnyStartRestoresNothingAndStillHandsTheCarBack) {
  Coaster();
  // Armed from the beginning, as no START will come to arm it.
  game::RollerTrigger& end = Zone(T::END, T::SECONDCOLLIDER, 40, true);
  level->ChangeGameState(game::GameState::ROLLERCOASTER);
  // A force that is neither zero nor the car's own, so putting back empty or default values would
  // show.
  Force().SetRelativeForce({5, 0});
  const float front = Frequency(true);
  Enter(end);
  EXPECT_EQ(Force().RelativeForce(), (engine::Vec2{5, 0}));
  EXPECT_EQ(Frequency(true), front);
  Frames(20);
  EXPECT_EQ(game::LevelManager::GameState(), game::GameState::CARDRIVE);
}

class RollerDemoTest : public driving_test::DrivingTest {
 protected:
  void TearDown() override {
    // The time scale is class-wide, so the slowed value is set back here rather than left for
    // later tests.
    engine::Time::SetTimeScale(1);
    DrivingTest::TearDown();
  }
};

TEST_F(RollerDemoTest, SlowsTheGameAndStaysOnTheLastPointFacingIt) {
  engine::SceneObject& path = engine::SceneObject::Create("Path");
  path.GetTransform().SetPosition({100, 0});
  auto& edge = path.AddComponent<engine::EdgeCollider2D>();
  // Points are relative to the path object at x = 100: in the world they are (100, 0), (101, 0)
  // and (102, 1).
  edge.SetPoints({{0, 0}, {1, 0}, {2, 1}});
  engine::SceneObject& centre = engine::SceneObject::Create("Centre");
  centre.GetTransform().SetPosition({101, 10});
  engine::SceneObject& rider = engine::SceneObject::Create("Rider");
  // A kinematic body is not moved by gravity, so the rider's position comes from the demo alone.
  rider.AddComponent<engine::RigidBody2D>().SetBodyType(engine::RigidBodyType2D::Kinematic);
  auto& demo = rider.AddComponent<game::RollerDemo>();
  demo.edgeCollider2D = &edge;
  demo.centerPoint = &centre.GetTransform();
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);  // the default scale
  // Placed on the first point, moved 1 towards the centre.
  engine::Vec2 first = engine::Vec2{100, 0} + engine::Vec2{1, 10}.Normalized();
  EXPECT_NEAR(rider.GetTransform().position().x, first.x, 1e-3f);
  EXPECT_NEAR(rider.GetTransform().position().y, first.y, 1e-3f);
  Frames(30);
  // The index of the last of three points, where the count stops.
  EXPECT_EQ(demo.count, 2);
  // From (102, 1) the centre lies (-1, 9) away, so the rider rests at about (101.89, 1.99).
  engine::Vec2 last = engine::Vec2{102, 1} + (engine::Vec2{101, 10} - engine::Vec2{102, 1}).Normalized();
  EXPECT_NEAR(rider.GetTransform().position().x, last.x, 1e-3f);
  EXPECT_NEAR(rider.GetTransform().position().y, last.y, 1e-3f);
  float facing = rider.GetTransform().localEulerAngles().z;
  EXPECT_GT(facing, 1.0f);  // turned up the slope towards the last point
  // As many frames again, to show that the rider neither starts over nor keeps turning once it has
  // arrived.
  Frames(30);
  EXPECT_EQ(demo.count, 2);
  EXPECT_NEAR(rider.GetTransform().localEulerAngles().z, facing, 1e-3f);
}

}  // namespace
}  // namespace attractions_test
