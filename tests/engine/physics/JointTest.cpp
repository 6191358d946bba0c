// Wheel joints (motor, suspension, a two-wheel car), target joints, and joints built in any wake order.
#include <cmath>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A wheel hanging from a fixed base on a wheel joint.
struct Hanger {
  RigidBody2D* wheel;
  WheelJoint2D* joint;
  engine::SceneObject* base;
};

}  // namespace

class WheelTest : public PhysicsTest {
 protected:
  // The joint sits on the base connected to the wheel, or (carried) on the wheel connected to the base.
  Hanger Hang(JointSuspension2D suspension, bool carriedByWheel = false) {
    auto& base = Object("Base", {0, 0});
    auto& baseBody = Body(base, RigidBodyType2D::Static);
    auto& wheelObj = Object("Wheel", {0, -1});
    auto& wheel = Body(wheelObj);
    Circle(wheelObj, 0.5f);
    auto& joint = (carriedByWheel ? wheelObj : base).AddComponent<WheelJoint2D>();
    joint.SetSuspension(suspension);
    joint.SetAnchor(carriedByWheel ? Vec2{} : Vec2{0, -1});
    joint.SetConnectedBody(carriedByWheel ? &baseBody : &wheel);
    return {&wheel, &joint, &base};
  }

  // Where the car's wheel joints sit: on the car body connected to each wheel, or on each tyre connected
  // to the car body.
  enum class Layout { OnBody, OnTyre };

  // A car on a long road of one-unit edges: body 3 × 0.8 weighing 10, wheels of radius 0.5.
  struct Car {
    RigidBody2D *body, *back, *front;
    WheelJoint2D *motor, *free;
  };
  Car BuildCar(Layout layout) {
    auto& road = Object("Road");
    std::vector<Vec2> points;
    for (int x = -20; x <= 300; ++x) points.push_back({static_cast<float>(x), 0});
    road.AddComponent<EdgeCollider2D>().SetPoints(points);

    auto& root = Object("Car");
    auto& bodyObj = Object("Body", {0, 1.4f}, &root);
    auto& body = Body(bodyObj);
    Box(bodyObj, {3, 0.8f});
    body.SetMass(10);
    auto wheel = [&](const char* name, float x) -> RigidBody2D& {
      auto& o = Object(name, {x, 0.5f}, &root);
      auto& rb = Body(o);
      Circle(o, 0.5f).SetFriction(1);
      return rb;
    };
    auto& back = wheel("BackWheel", -1.1f);
    auto& front = wheel("FrontWheel", 1.1f);
    auto joint = [&](RigidBody2D& w, Vec2 anchorOnBody, bool motor) -> WheelJoint2D& {
      bool onTyre = layout == Layout::OnTyre;
      auto& j = (onTyre ? w.Owner() : bodyObj).AddComponent<WheelJoint2D>();
      j.SetSuspension({0.7f, 4, 90});
      j.SetAnchor(onTyre ? Vec2{} : anchorOnBody);
      j.SetConnectedBody(onTyre ? &body : &w);
      j.SetMotor({0, 1000});
      j.SetUseMotor(motor);
      return j;
    };
    auto& motor = joint(back, {-1.1f, -0.9f}, true);
    auto& free = joint(front, {1.1f, -0.9f}, false);
    return {&body, &back, &front, &motor, &free};
  }
};

TEST_F(WheelTest, MotorSpinsTheWheelAtItsSpeedInDegreesPerSecond) {
  Physics2D::SetGravity({0, 0});
  for (float speed : {-360.0f, 90.0f, 720.0f}) {
    Hanger h = Hang({0.7f, 2, 90});
    h.joint->SetMotor({speed, 1000});
    EXPECT_FALSE(h.joint->UseMotor());
    Steps(10);
    EXPECT_NEAR(h.wheel->AngularVelocity(), 0, 1e-3f) << "the motor is off until switched on";
    h.joint->SetUseMotor(true);
    Steps(50);
    EXPECT_NEAR(h.wheel->AngularVelocity(), speed, std::fabs(speed) * 0.01f) << speed;
    EXPECT_NEAR(h.joint->JointSpeed(), speed, std::fabs(speed) * 0.01f) << speed;
    DestroyImmediate(&h.wheel->Owner());
    DestroyImmediate(h.base);
  }
}

TEST_F(WheelTest, SuspensionSagsByGravityOverTheSquaredAngularFrequency) {
  struct Case {
    float frequency, angle, wheelMass;
    bool carriedByWheel;
  } cases[] = {{1, 90, 1, false}, {2, 90, 1, false}, {4, 90, 1, false}, {2, 90, 5, false},
               {2, 0, 1, false},  {2, 90, 1, true},  {2, 0, 1, true}};
  for (auto [frequency, angle, mass, carried] : cases) {
    Hanger h = Hang({1, frequency, angle}, carried);
    h.wheel->SetMass(mass);  // the spring follows the mass: the sag does not depend on it
    Steps(250);
    float omega = 2 * PI * frequency;
    // Along a horizontal axis gravity finds nothing to stretch.
    float expected = angle == 90 ? Physics2D::Gravity().y / (omega * omega) : 0;
    EXPECT_NEAR(h.joint->JointTranslation(), expected, 0.02f * std::fabs(expected) + 1e-3f)
        << frequency << " " << angle << " " << mass << (carried ? " carried by the wheel" : "");
    DestroyImmediate(&h.wheel->Owner());
    DestroyImmediate(h.base);
  }
}

TEST_F(WheelTest, CarRestsUprightAndNegativeMotorSpeedDrivesItForwardInBothLayouts) {
  for (Layout layout : {Layout::OnBody, Layout::OnTyre}) {
    SCOPED_TRACE(layout == Layout::OnBody ? "joints on the body" : "joints on the tyres");
    Car car = BuildCar(layout);
    Steps(100);
    float y = car.body->Position().y;
    Steps(50);  // three seconds in all
    EXPECT_NEAR(car.body->Position().y, y, 2e-3f) << "no jitter and no sinking at rest";
    EXPECT_NEAR(Mathf::DeltaAngle(0, car.body->Rotation()), 0, 0.5f);
    EXPECT_NEAR(car.back->Position().y, 0.5f, 0.02f) << "the wheels stand on the road";
    EXPECT_NEAR(car.body->Position().x, 0, 0.01f);
    // The suspension gives straight along the body's axis.
    EXPECT_GT(car.motor->JointTranslation(), 0.05f) << "the body settles onto the springs";
    EXPECT_NEAR(car.back->Position().x - car.body->Position().x, -1.1f, 0.01f);

    car.motor->SetMotor({-1400, 1000});
    Steps(100);
    EXPECT_GT(car.body->Position().x, 3);
    EXPECT_GT(car.body->Velocity().x, 2);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, car.body->Rotation())), 30);
    EXPECT_NEAR(car.back->Position().y, 0.5f, 0.05f);
    EXPECT_LT(car.motor->JointSpeed(), -200) << "the wheel turns clockwise relative to the body";

    // Braked with a stiff motor it comes to rest again.
    car.motor->SetMotor({0, 5000});
    car.free->SetMotor({0, 5000});
    car.free->SetUseMotor(true);
    Steps(200);
    EXPECT_NEAR(car.body->Velocity().x, 0, 0.05f);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, car.body->Rotation())), 5);
    DestroyImmediate(car.body->Owner().Parent());
    DestroyImmediate(runtime->FindByName("Road"));
  }
}

TEST_F(PhysicsTest, JointIsBuiltWhicheverBodyWakesFirst) {
  // A template whose joint sits on the body that wakes before the wheel it connects.
  auto proto = SceneObject::CreatePrototype("Car");
  SceneObject& body = *proto;
  auto& bodyRb = body.AddComponent<RigidBody2D>();
  body.AddComponent<BoxCollider2D>();
  auto& joint = body.AddComponent<WheelJoint2D>();
  auto wheelProto = SceneObject::CreatePrototype("Wheel");
  wheelProto->GetTransform().SetLocalPosition({0, -1, 0});
  auto& wheelRb = wheelProto->AddComponent<RigidBody2D>();
  wheelProto->AddComponent<CircleCollider2D>();
  joint.SetConnectedBody(&wheelRb);
  joint.SetAnchor({0, -1});
  SceneObject& live = runtime->Adopt(std::move(proto), &runtime->ActiveScene());
  EXPECT_FALSE(joint.IsJointActive());
  SceneObject& wheel = runtime->Adopt(std::move(wheelProto), nullptr, &live);
  EXPECT_TRUE(joint.IsJointActive());
  EXPECT_EQ(joint.AttachedRigidbody(), &bodyRb);
  EXPECT_EQ(joint.ConnectedAnchor(), (Vec2{0, 0}));
  Steps(20);
  EXPECT_NEAR(wheel.GetTransform().position().y - live.GetTransform().position().y, -1, 0.1f);

  // The connected body leaves: the joint stops, and comes back with it.
  wheel.SetActive(false);
  EXPECT_FALSE(joint.IsJointActive());
  Steps(2);
  wheel.SetActive(true);
  EXPECT_TRUE(joint.IsJointActive());
  DestroyImmediate(&wheel);
  EXPECT_FALSE(joint.IsJointActive());
  EXPECT_EQ(joint.ConnectedBody(), nullptr);
  Steps(2);

  auto& lonely = Object("Lonely");
  lonely.AddComponent<WheelJoint2D>();
  Steps(3);
  EXPECT_EQ(log.Count("Joint2D on Lonely: no RigidBody2D on its object"), 1u);
}

TEST_F(PhysicsTest, TargetJointPullsTheBodyToItsTarget) {
  auto& balloonObj = Object("Balloon", {0, 0});
  auto& balloon = Body(balloonObj);
  Circle(balloonObj, 0.5f);
  auto& joint = balloonObj.AddComponent<TargetJoint2D>();
  EXPECT_EQ(joint.Target(), (Vec2{0, 0}));  // starts where the anchor is
  joint.SetMaxForce(1000);
  joint.SetTarget({3, 4});
  Steps(150);
  EXPECT_NEAR(balloon.Position().x, 3, 0.05f);
  EXPECT_NEAR(balloon.Position().y, 4, 0.05f);

  // A weak joint cannot hold against gravity.
  joint.SetMaxForce(1);
  Steps(100);
  EXPECT_LT(balloon.Position().y, 0);
}
