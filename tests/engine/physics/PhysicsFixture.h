// A headless engine with helpers to build bodies and colliders, step the physics and record contacts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/RigidBody2D.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

// Records contact hooks as "<hook> <other object>" and can run an action from a hook.
struct ContactLog : engine::Behaviour {
  std::vector<std::string> calls;
  // Begin and end both append here, in the order they arrive. Trigger hooks add to calls only, so
  // an index into one list does not fit the other.
  std::vector<engine::Collision2D> collisions;
  // Runs after the call is recorded and gets the bare hook name, without the other object. Left
  // empty, nothing runs.
  std::function<void(const std::string& hook)> onHook;

  void OnTriggerBegin(engine::Collider2D& other) override { Note("TriggerBegin", other); }
  void OnTriggerStay(engine::Collider2D& other) override { Note("TriggerStay", other); }
  void OnTriggerEnd(engine::Collider2D& other) override { Note("TriggerEnd", other); }
  void OnCollisionBegin(const engine::Collision2D& c) override {
    // Stored before Note, so an action run from onHook already finds this collision in the list.
    collisions.push_back(c);
    Note("CollisionBegin", *c.collider);
  }
  void OnCollisionEnd(const engine::Collision2D& c) override {
    collisions.push_back(c);
    Note("CollisionEnd", *c.collider);
  }
  // Matches by prefix: rfind from position 0 succeeds only at the start. "CollisionBegin" counts
  // every such call, while "CollisionBegin Car" would also count one with "Cart".
  int Count(const std::string& hook) const {
    int n = 0;
    for (auto& c : calls) n += c.rfind(hook, 0) == 0;
    return n;
  }

 private:
  void Note(const std::string& hook, engine::Collider2D& other) {
    calls.push_back(hook + " " + other.Owner().name);
    if (onHook) onHook(hook);
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Layer names are shared by the whole process. A test that renames layers, as the ray mask
    // test does with 8 and 9, would otherwise leak its names into the next one.
    engine::Layers::ResetToBuiltIn();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Layers::ResetToBuiltIn();
  }

  engine::PhysicsSystem2D& System() { return runtime->System<engine::PhysicsSystem2D>(); }
  // Runs frames until n more physics steps have been taken.
  void Steps(int n) {
    // The target is counted from the current step, so calls can follow one another. If a frame
    // takes several steps, the count may end above the target. The loop relies on frames advancing
    // the physics and would not end otherwise.
    uint64_t target = System().StepCount() + static_cast<uint64_t>(n);
    while (System().StepCount() < target) runtime->Step();
  }
  float Dt() const { return engine::Time::fixedDeltaTime(); }

  engine::SceneObject& Object(const std::string& name, engine::Vec2 at = {}, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::Create(name, parent);
    // Set after parenting and in world space, so "at" is a world position even for a child.
    o.GetTransform().SetPosition({at.x, at.y, 0});
    return o;
  }
  engine::RigidBody2D& Body(engine::SceneObject& o, engine::RigidBodyType2D type = engine::RigidBodyType2D::Dynamic) {
    auto& rb = o.AddComponent<engine::RigidBody2D>();
    rb.SetBodyType(type);
    return rb;
  }
  engine::BoxCollider2D& Box(engine::SceneObject& o, engine::Vec2 size) {
    auto& c = o.AddComponent<engine::BoxCollider2D>();
    c.SetSize(size);
    return c;
  }
  engine::CircleCollider2D& Circle(engine::SceneObject& o, float radius) {
    auto& c = o.AddComponent<engine::CircleCollider2D>();
    c.SetRadius(radius);
    return c;
  }
  // A dynamic ball that floats (no gravity) with a set velocity.
  engine::RigidBody2D& Drifter(const std::string& name, engine::Vec2 at, engine::Vec2 velocity, float radius = 0.5f) {
    auto& o = Object(name, at);
    auto& rb = Body(o);
    // Only this body floats; the world's gravity still acts on the others.
    rb.SetGravityScale(0);
    rb.SetVelocity(velocity);
    Circle(o, radius);
    return rb;
  }
};

}  // namespace physics_test
