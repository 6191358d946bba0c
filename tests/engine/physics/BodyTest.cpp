// Rigid bodies against analytic results: integration, drag, forces, mass, kinematic moves, rotation.
#include <cmath>

#include "engine/physics/ConstantForce2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, FreeFallFollowsTheStepIntegration) {
  auto& o = Object("Ball", {0, 100});
  auto& rb = Body(o);
  Circle(o, 0.5f);
  const float g = Physics2D::Gravity().y;
  ASSERT_FLOAT_EQ(g, -9.81f);
  const float dt = Dt();
  int taken = 0;
  for (int n : {1, 10, 50}) {
    // One ball is carried through all three checkpoints, so only the difference is stepped: 1,
    // then 9, then 40.
    Steps(n - taken);
    taken = n;
    // Velocity first, then position: v = g·t and y = y0 + g·dt²·n(n+1)/2.
    EXPECT_NEAR(rb.Velocity().y, g * dt * n, 1e-3f) << n;
    EXPECT_NEAR(rb.Position().y, 100 + g * dt * dt * n * (n + 1) / 2, 1e-3f) << n;
    EXPECT_FLOAT_EQ(o.GetTransform().position().y, rb.Position().y) << n;
  }
}

TEST_F(PhysicsTest, UpwardSpeedForAHeightRisesThatHigh) {
  struct Case {
    float gravityScale, height;
  } cases[] = {{1, 10}, {0.5f, 4}, {1, 20}, {3, 30}};
  for (auto [scale, h] : cases) {
    auto& o = Object("Jumper");
    auto& rb = Body(o);
    Circle(o, 0.5f);
    rb.SetGravityScale(scale);
    // Solves v² = 2·g·h for the scaled gravity; the minus cancels the negative Gravity().y. Scale
    // 1 and height 10 give about 14.0.
    float v0 = std::sqrt(-2 * Physics2D::Gravity().y * scale * h);
    rb.SetVelocity({0, v0});
    float top = 0;
    while (rb.Velocity().y > 0) {
      Steps(1);
      // The last step already moves down, so the highest position is kept rather than the final
      // one.
      top = std::max(top, rb.Position().y);
    }
    // Stepping loses about half a step of travel against the formula: 14.0 * 0.02 / 2 = 0.14 of
    // 10, or 1.4 %. The 2 % margin covers this in all four cases.
    EXPECT_NEAR(top, h, 0.02f * h) << "scale " << scale << " height " << h;
    // Removed so that the next case's body does not meet this one's collider.
    DestroyImmediate(&o);
  }
}

TEST_F(PhysicsTest, DragDividesSpeedByOnePlusStepTimesDragEachStep) {
  Physics2D::SetGravity({0, 0});
  struct Case {
    float linear, angular;
  } cases[] = {{0, 0}, {0.5f, 0}, {2, 3}, {50, 0.05f}};
  for (auto [linear, angular] : cases) {
    auto& o = Object("Slider");
    auto& rb = Body(o);
    Circle(o, 0.5f);
    rb.SetLinearDrag(linear);
    rb.SetAngularDrag(angular);
    rb.SetVelocity({10, 0});
    rb.SetAngularVelocity(90);
    const int n = 25;
    Steps(n);
    // A drag of 2 divides by 1.04 each step, leaving 10 / 1.04^25 = 3.75. A drag of 50 halves the
    // speed each step; subtracting step * drag * speed instead would have stopped the body dead in
    // the first one.
    EXPECT_NEAR(rb.Velocity().x, 10 * std::pow(1 + Dt() * linear, -n), 1e-3f) << linear;
    EXPECT_NEAR(rb.AngularVelocity(), 90 * std::pow(1 + Dt() * angular, -n), 1e-2f) << angular;
    DestroyImmediate(&o);
  }
}

TEST_F(PhysicsTest, ForcesAndImpulsesChangeVelocityByTheirRule) {
  Physics2D::SetGravity({0, 0});
  struct Case {
    float mass;
    ForceMode2D mode;
    // A force acts over one step, so the gain is force * step / mass: 10 * 0.02 / 4 = 0.05. An
    // impulse skips the step length: 10 / 4 = 2.5.
    float expected;  // speed after one step under a push of 10
  } cases[] = {{1, ForceMode2D::Force, 10 * 0.02f},
               {4, ForceMode2D::Force, 10 * 0.02f / 4},
               {1, ForceMode2D::Impulse, 10},
               {4, ForceMode2D::Impulse, 2.5f}};
  for (auto [mass, mode, expected] : cases) {
    auto& o = Object("Pushed");
    auto& rb = Body(o);
    Box(o, {2, 2});  // an area of 4: the set mass wins over the shape
    rb.SetMass(mass);
    EXPECT_FLOAT_EQ(rb.Mass(), mass);
    rb.AddForce({10, 0}, mode);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, expected, 1e-4f) << mass;
    // A force lasts one step only.
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, expected, 1e-4f) << mass;
    DestroyImmediate(&o);
  }
}

TEST_F(PhysicsTest, ImpulseTorqueTurnsByTorqueOverInertia) {
  Physics2D::SetGravity({0, 0});
  auto& o = Object("Plank");
  auto& rb = Body(o);
  Box(o, {3, 1});
  rb.SetMass(2);
  rb.SetAngularDrag(0);
  // A solid box has m(w² + h²) / 12, here 20 / 12 = 1.667. The impulse of 5 then gives 3 rad/s,
  // about 171.9 degrees per second.
  const float inertia = 2 * (3 * 3 + 1 * 1) / 12.0f;
  EXPECT_NEAR(rb.Inertia(), inertia, 1e-4f);
  rb.AddTorque(5, ForceMode2D::Impulse);
  // Read without a step in between: an angular impulse changes the speed at once.
  EXPECT_NEAR(rb.AngularVelocity(), 5 / inertia * RAD2DEG, 1e-3f);

  // Moving the centre of mass keeps the mass and moves the world centre with the body.
  rb.SetCenterOfMass({1, 0});
  EXPECT_FLOAT_EQ(rb.Mass(), 2);
  // No step has run, so the rotation is still 0 and the centre lies one unit to the right of the
  // body's position.
  EXPECT_NEAR(rb.WorldCenterOfMass().x, rb.Position().x + std::cos(rb.Rotation() * DEG2RAD), 1e-4f);
}

TEST_F(PhysicsTest, ConstantRelativeForcePushesAlongTheBodysOwnAxes) {
  Physics2D::SetGravity({0, 0});
  for (float angle : {0.0f, 30.0f, 90.0f, 180.0f}) {
    auto& o = Object("Cruiser");
    o.GetTransform().SetEulerAngles({0, 0, angle});
    auto& rb = Body(o);
    Box(o, {2, 1});
    // The expected sine and cosine assume a constant heading, so nothing may turn the body during
    // the ten steps.
    rb.SetFreezeRotation(true);
    auto& cf = o.AddComponent<ConstantForce2D>();
    cf.SetRelativeForce({10, 0});
    Steps(10);
    // Force * step * ten steps = 2, with no division by mass. That holds for a body of mass 1,
    // although the box has an area of 2. At 30 degrees the parts are 1.73 and 1.
    float speed = 10 * Dt() * 10;
    EXPECT_NEAR(rb.Velocity().x, speed * std::cos(angle * DEG2RAD), 1e-3f) << angle;
    EXPECT_NEAR(rb.Velocity().y, speed * std::sin(angle * DEG2RAD), 1e-3f) << angle;

    // Turn the body: the force turns with it. Switched off, it stops pushing.
    rb.SetVelocity({});
    rb.SetRotation(angle + 90);
    Steps(10);
    EXPECT_NEAR(rb.Velocity().x, speed * std::cos((angle + 90) * DEG2RAD), 1e-3f) << angle;
    EXPECT_NEAR(rb.Velocity().y, speed * std::sin((angle + 90) * DEG2RAD), 1e-3f) << angle;
    cf.SetEnabled(false);
    Vec2 v = rb.Velocity();
    Steps(5);
    EXPECT_NEAR(rb.Velocity().x, v.x, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, v.y, 1e-5f);
    DestroyImmediate(&o);
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  Physics2D::SetGravity({0, 0});
  auto& plate = Object("Plate");
  auto& kin = Body(plate, RigidBodyType2D::Kinematic);
  Box(plate, {1, 1});
  auto& ball = Drifter("Ball", {3, 0}, {0, 0});

  kin.MovePosition({1, 0});
  Steps(1);
  EXPECT_NEAR(kin.Position().x, 1, 1e-4f);
  EXPECT_NEAR(plate.GetTransform().position().x, 1, 1e-4f);
  EXPECT_EQ(kin.Velocity(), (Vec2{0, 0}));  // the move leaves the velocity as it was
  // The target is used up by one step; further steps must not move the plate again.
  Steps(3);
  EXPECT_NEAR(kin.Position().x, 1, 1e-4f);

  kin.MoveRotation(45);
  Steps(1);
  EXPECT_NEAR(kin.Rotation(), 45, 1e-3f);

  // Forces do not move a kinematic body, and it is not pushed back.
  kin.AddForce({1000, 0}, ForceMode2D::Impulse);
  // Undoes the 45 degree turn so that a flat side, not a corner, meets the ball.
  kin.SetRotation(0);
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 0.1 take the plate from 1 to 3. Its front edge reaches the ball at about x =
    // 2, and the ball is driven ahead from there.
    kin.MovePosition(kin.Position() + Vec2{0.1f, 0});
    Steps(1);
  }
  EXPECT_NEAR(kin.Position().x, 3, 1e-3f);
  EXPECT_GT(ball.Position().x, 3.4f);
  EXPECT_GT(ball.Velocity().x, 0);
}

TEST_F(PhysicsTest, RotationReadsAndSetsInDegreesFrom0To360) {
  Physics2D::SetGravity({0, 0});
  auto& o = Object("Spinner");
  auto& rb = Body(o);
  Box(o, {1, 1});
  struct Case {
    float set, read;
  } cases[] = {{-35, 325}, {370, 10}, {720, 0}, {359.5f, 359.5f}, {-725, 355}};
  for (auto [set, read] : cases) {
    rb.SetRotation(set);
    EXPECT_NEAR(rb.Rotation(), read, 1e-3f) << set;
    EXPECT_NEAR(o.GetTransform().eulerAngles().z, read, 1e-3f) << set;
  }

  // Spinning past whole turns still reads within [0, 360).
  rb.SetRotation(0);
  rb.SetAngularDrag(0);
  rb.SetAngularVelocity(400);
  // Each step turns 8 degrees, so a hundred steps make 800, two full turns and 80 degrees. Drag is
  // off because the expected angle assumes a constant speed.
  for (int i = 1; i <= 100; ++i) {
    Steps(1);
    float r = rb.Rotation();
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 360);
    EXPECT_NEAR(r, std::fmod(400 * Dt() * i, 360.0f), 0.05f) << i;
    EXPECT_NEAR(o.GetTransform().eulerAngles().z, r, 1e-3f);
  }
}

TEST_F(PhysicsTest, BodyThatIsNotSimulatedStaysPutAndResumes) {
  auto& o = Object("Car", {0, 10});
  auto& rb = Body(o);
  Box(o, {1, 1});
  rb.SetVelocity({3, 0});
  rb.SetSimulated(false);
  EXPECT_FALSE(rb.IsInSimulation());
  Steps(20);
  EXPECT_EQ(rb.Position(), (Vec2{0, 10}));
  // Queries do not see it.
  EXPECT_FALSE(Physics2D::Raycast({0, 20}, {0, -1}));
  rb.SetSimulated(true);
  Steps(5);
  // The velocity set before the pause is still there: 3 * 0.02 * 5 = 0.3.
  EXPECT_GT(rb.Position().x, 0.2f);
  EXPECT_LT(rb.Position().y, 10);
}

TEST_F(PhysicsTest, SwitchingKinematicFreezesAgainstGravityAndBack) {
  auto& o = Object("Player", {0, 10});
  auto& rb = Body(o);
  Box(o, {1, 1});
  rb.SetMass(3);
  Steps(5);
  rb.SetKinematic(true);
  // Gravity no longer acts on a kinematic body, but its own velocity still moves it. Without this
  // the speed gained in the first five steps would carry it on downwards.
  rb.SetVelocity({});
  float y = rb.Position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(rb.Position().y, y);
  rb.SetKinematic(false);
  EXPECT_FLOAT_EQ(rb.Mass(), 3);  // the set mass survives the switch
  Steps(5);
  EXPECT_LT(rb.Position().y, y);
}
