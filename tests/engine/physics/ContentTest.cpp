// Bodies, colliders and joints described by content files: values arrive, references into the template
// point at each copy's own parts, and the result simulates.
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, ContentDescribesBodiesCollidersAndJoints) {
  auto course = ObjectTemplate::LoadFile(std::string(DD_FIXTURES) + "/Road.json");
  auto car = ObjectTemplate::LoadFile(std::string(DD_FIXTURES) + "/Car.json");
  // The last log line becomes the failure message; back() on an empty log would be undefined,
  // hence the check.
  ASSERT_TRUE(course && car) << (log.Lines().empty() ? "" : log.Lines().back());
  SceneObject* world = Instantiate(course);
  SceneObject* first = Instantiate(car);
  // The second copy starts 50 units to the right, clear of the first.
  SceneObject* second = Instantiate(*car, {50, 0, 0}, {});
  ASSERT_TRUE(world && first && second);
  EXPECT_EQ(log.Count("Content error"), 0u);

  auto& body = *first->Find("Body");
  auto* rb = body.GetComponent<RigidBody2D>();
  EXPECT_FLOAT_EQ(rb->Mass(), 10);
  EXPECT_FLOAT_EQ(rb->LinearDrag(), 0.1f);
  EXPECT_FLOAT_EQ(rb->AngularDrag(), 0.5f);
  auto* capsule = body.GetComponent<CapsuleCollider2D>();
  EXPECT_EQ(capsule->Direction(), CapsuleDirection2D::Horizontal);
  EXPECT_EQ(capsule->Offset(), (Vec2{0, 0.5f}));
  EXPECT_FLOAT_EQ(capsule->Density(), 0.5f);
  EXPECT_TRUE(first->Find("Body/Trigger")->GetComponent<Collider2D>()->IsTrigger());
  EXPECT_EQ(body.GetComponent<ConstantForce2D>()->RelativeForce(), (Vec2{5, 0}));

  auto joints = body.GetComponents<WheelJoint2D>();
  // Fatal on a wrong count, as both entries are indexed below. The order is relied on as well: the
  // back wheel's joint comes first.
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(joints[0]->ConnectedBody(), first->Find("BackWheel")->GetComponent<RigidBody2D>());
  EXPECT_EQ(joints[1]->ConnectedBody(), first->Find("FrontWheel")->GetComponent<RigidBody2D>());
  EXPECT_TRUE(joints[0]->UseMotor());
  EXPECT_EQ(joints[0]->Motor(), (JointMotor2D{-1400, 1000}));
  EXPECT_EQ(joints[0]->Suspension(), (JointSuspension2D{0.7f, 4, 90}));
  EXPECT_FALSE(joints[1]->UseMotor());
  EXPECT_TRUE(joints[0]->IsJointActive() && joints[1]->IsJointActive());
  auto secondJoints = second->Find("Body")->GetComponents<WheelJoint2D>();
  // The second copy's joint must hold its own wheel. A reference left pointing at the template or
  // the first car would still be a valid body, so only comparing identities shows the mistake.
  EXPECT_EQ(secondJoints[0]->ConnectedBody(), second->Find("BackWheel")->GetComponent<RigidBody2D>());

  EXPECT_EQ(world->Find("Road")->GetComponent<EdgeCollider2D>()->PointCount(), 3);
  EXPECT_TRUE(Physics2D::OverlapPoint({300.5f, 0.5f}));
  auto* platform = world->Find("Platform")->GetComponent<RigidBody2D>();
  EXPECT_TRUE(platform->IsKinematic());
  // Being kinematic and being simulated are separate settings, and the content sets them
  // independently.
  EXPECT_FALSE(platform->Simulated());
  auto* target = world->Find("Balloon")->GetComponent<TargetJoint2D>();
  EXPECT_EQ(target->Target(), (Vec2{0, 25}));
  EXPECT_FLOAT_EQ(target->MaxForce(), 50);

  // Both cars drive off under their motors; the balloon rises to its target.
  Steps(100);
  EXPECT_GT(body.GetTransform().position().x, 2);
  EXPECT_GT(second->Find("Body")->GetTransform().position().x, 52);
  EXPECT_GT(world->Find("Balloon")->GetTransform().position().y, 22);
}
