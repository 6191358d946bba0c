// A body and its scene object's transform stay in step both ways.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, TransformMovedByGameCodeMovesTheBody) {
  Physics2D::SetGravity({0, 0});
  auto& o = Object("Car", {0, 0});
  auto& rb = Body(o);
  Box(o, {1, 1});
  Steps(2);

  o.GetTransform().SetPosition({5, 2, 0});
  o.GetTransform().SetEulerAngles({0, 0, 30});
  // Reads see the move at once; the next step starts from there.
  EXPECT_EQ(rb.Position(), (Vec2{5, 2}));
  EXPECT_NEAR(rb.Rotation(), 30, 1e-4f);
  Steps(1);
  EXPECT_NEAR(rb.Position().x, 5, 1e-5f);
  EXPECT_NEAR(rb.Position().y, 2, 1e-5f);
  EXPECT_NEAR(rb.Rotation(), 30, 1e-4f);
  // Queries see it too.
  EXPECT_TRUE(Physics2D::OverlapPoint({5, 2}));
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
}

TEST_F(PhysicsTest, SimulationMovesTheTransformAndSetPositionWritesItAtOnce) {
  auto& o = Object("Ball", {1, 10});
  o.GetTransform().SetLocalPosition({1, 10, -2});
  auto& rb = Body(o);
  Circle(o, 0.5f);
  rb.SetAngularVelocity(90);
  Steps(10);
  Vec3 p = o.GetTransform().position();
  EXPECT_FLOAT_EQ(p.x, rb.Position().x);
  EXPECT_FLOAT_EQ(p.y, rb.Position().y);
  EXPECT_FLOAT_EQ(p.z, -2);  // depth is the scene's, not the physics'
  EXPECT_LT(p.y, 10);
  EXPECT_NEAR(o.GetTransform().eulerAngles().z, rb.Rotation(), 1e-4f);

  rb.SetPosition({-4, 3});
  EXPECT_EQ(o.GetTransform().position(), (Vec3{-4, 3, -2}));
}

TEST_F(PhysicsTest, MovingParentCarriesAChildBody) {
  Physics2D::SetGravity({0, 0});
  auto& platform = Object("Platform", {0, 0});
  auto& carRoot = Object("CarRoot", {2, 1}, &platform);
  auto& body = Object("Body", {2, 1}, &carRoot);
  auto& rb = Body(body);
  Box(body, {1, 1});
  Steps(1);

  // The parent's move does not touch the child's own placement: the physics notices anyway.
  for (int i = 1; i <= 10; ++i) {
    platform.GetTransform().SetPosition({0, 0.1f * i, 0});
    Steps(1);
    EXPECT_NEAR(rb.Position().y, 1 + 0.1f * i, 1e-4f) << i;
    EXPECT_NEAR(rb.Position().x, 2, 1e-4f) << i;
  }
  // A turned parent turns the body with it.
  platform.GetTransform().SetEulerAngles({0, 0, 90});
  Steps(1);
  EXPECT_NEAR(rb.Rotation(), 90, 1e-3f);
  EXPECT_NEAR(rb.Position().x, -1, 1e-3f);
  EXPECT_NEAR(rb.Position().y, 3, 1e-3f);
}

TEST_F(PhysicsTest, ChildBodyMovesOnItsOwnUnderAMovingParentBody) {
  // The parent falls; the child floats: writing the parent's pose must not drag the child along.
  auto& parent = Object("Parent", {0, 10});
  Body(parent);
  Box(parent, {1, 1});
  auto& child = Object("Child", {3, 10}, &parent);
  auto& crb = Body(child);
  crb.SetGravityScale(0);
  Circle(child, 0.5f);
  Steps(30);
  EXPECT_LT(parent.GetTransform().position().y, 9);
  EXPECT_NEAR(crb.Position().y, 10, 1e-4f);
  EXPECT_NEAR(child.GetTransform().position().y, 10, 1e-3f);
  EXPECT_NEAR(child.GetTransform().position().x, 3, 1e-3f);

  // A resting child under a moving parent keeps its world place too.
  crb.Sleep();
  Steps(10);
  EXPECT_NEAR(child.GetTransform().position().y, 10, 1e-3f);
}

TEST_F(PhysicsTest, ColliderMovedByGameCodeIsRebuilt) {
  // A static collider without a body, and a trigger on a child of a body: both follow their transforms.
  auto& ground = Object("Ground", {0, 0});
  Box(ground, {4, 1});
  EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}));
  ground.GetTransform().SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
  EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));
  ground.GetTransform().SetLocalScale({1, 4, 1});
  EXPECT_TRUE(Physics2D::OverlapPoint({10, 1.5f}));

  Physics2D::SetGravity({0, 0});
  auto& car = Object("Car", {0, 5});
  auto& rb = Body(car);
  Box(car, {1, 1});
  auto& sensorObj = Object("Sensor", {0, 5}, &car);
  auto& sensor = Box(sensorObj, {0.5f, 0.5f});
  sensor.SetIsTrigger(true);
  EXPECT_EQ(sensor.AttachedRigidbody(), &rb);
  sensorObj.GetTransform().SetLocalPosition({0, 2, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 7}), &sensor);
  Steps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 7}), &sensor);
  // Scaling the body's object scales its own colliders.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 5}), nullptr);
  car.GetTransform().SetLocalScale({4, 4, 1});
  Steps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, rb.Position().y})->Owner().name, "Car");
}

TEST_F(PhysicsTest, CollidersJoinTheBodyAddedAboveThemAndLeaveWithIt) {
  auto& root = Object("Root", {0, 10});
  auto& partObj = Object("Part", {1, 10}, &root);
  auto& part = Box(partObj, {1, 1});
  EXPECT_EQ(part.AttachedRigidbody(), nullptr);
  auto& rb = Body(root);
  EXPECT_EQ(part.AttachedRigidbody(), &rb);
  Steps(10);
  EXPECT_LT(partObj.GetTransform().position().y, 10);  // it falls with the body
  DestroyImmediate(&rb);
  EXPECT_EQ(part.AttachedRigidbody(), nullptr);
  EXPECT_TRUE(part.IsInSimulation());
  float y = partObj.GetTransform().position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(partObj.GetTransform().position().y, y);
}
