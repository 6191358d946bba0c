// Cost of one physics step through the engine (transform sync, forces, contact hooks) against raw Box2D
// stepping the same world: a level-sized course, a pile of 200 bodies at rest and 200 bouncing bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"

using namespace engine;

namespace {

// Both worlds advance by the same step; 100 warm-up steps are two simulated seconds.
constexpr float STEP = 0.02f;
// These counts go to the raw world only, so the comparison is fair as long as the engine steps
// with the same ones.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 4;
constexpr int WARM_UP_STEPS = 100;
// 500 segments of 4 make a road of 2000, long enough for the last obstacle at 1735 and the last
// zone at 1755.
constexpr int ROAD_SEGMENTS = 500;
constexpr float SEGMENT_LENGTH = 4;
constexpr int OBSTACLES = 50;
constexpr int ZONES = 30;
constexpr int PILE = 200;

// Gentle hills, so that the car climbs and the obstacles roll.
float RoadHeight(int i) { return (i % 20 < 10 ? 0.15f : -0.15f) * static_cast<float>(i % 10); }

// Gives the zones a handler to call, so the engine's figure includes contact hooks, which the raw
// world lacks.
struct TriggerCounter : Behaviour {
  int stays = 0;
  void OnTriggerStay(Collider2D&) override { ++stays; }
};

// ---- the world through the engine ---------------------------------------------------------------

std::unique_ptr<Runtime> NewRuntime() { return std::make_unique<Runtime>(CreateHeadlessPlatform()); }

// Leaves the body without a shape; the caller adds the collider.
SceneObject& EngineBody(const char* name, Vec2 at, RigidBodyType2D type = RigidBodyType2D::Dynamic) {
  SceneObject& o = SceneObject::Create(name);
  o.GetTransform().SetPosition({at.x, at.y, 0});
  o.AddComponent<RigidBody2D>().SetBodyType(type);
  return o;
}

void BuildEngineLevel() {
  SceneObject& road = SceneObject::Create("Road");
  std::vector<Vec2> points;
  // One point more than there are segments. Heights climb to 1.35 at point 9, return to 0 at 10,
  // sink to -1.35 at 19 and start over at 20.
  for (int i = 0; i <= ROAD_SEGMENTS; ++i) points.push_back({i * SEGMENT_LENGTH, RoadHeight(i)});
  road.AddComponent<EdgeCollider2D>().SetPoints(points);

  SceneObject& car = SceneObject::Create("Car");
  // Body and wheels are siblings under "Car", so the wheels follow the chassis through their
  // joints and not as its children.
  SceneObject& body = SceneObject::Create("Body", &car);
  body.GetTransform().SetPosition({5, 2.4f, 0});
  auto& rb = body.AddComponent<RigidBody2D>();
  body.AddComponent<BoxCollider2D>().SetSize({3, 0.8f});
  rb.SetMass(10);
  // A child without a rigid body of its own: its circle belongs to the chassis, as the sensor
  // fixture does in the raw level.
  SceneObject& trigger = SceneObject::Create("Trigger", &body);
  auto& sensor = trigger.AddComponent<CircleCollider2D>();
  sensor.SetRadius(1.5f);
  sensor.SetIsTrigger(true);
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& w = SceneObject::Create(side < 0 ? "BackWheel" : "FrontWheel", &car);
    w.GetTransform().SetPosition({5 + 1.1f * side, 1.5f, 0});
    auto& wheel = w.AddComponent<RigidBody2D>();
    w.AddComponent<CircleCollider2D>().SetFriction(1);
    auto& j = body.AddComponent<WheelJoint2D>();
    j.SetSuspension({0.7f, 4, 90});
    // The anchor is relative to the chassis: 2.4 - 0.9 = 1.5 is the wheel's own height, so the
    // joint starts at the wheel's centre.
    j.SetAnchor({1.1f * side, -0.9f});
    j.SetConnectedBody(&wheel);
    j.SetMotor({-900, 1500});
    // Only the back wheel is driven.
    j.SetUseMotor(side < 0);
  }
  for (int i = 0; i < OBSTACLES; ++i) {
    SceneObject& o = EngineBody("Obstacle", {20.0f + 35 * i, 3});
    o.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f});
  }
  for (int i = 0; i < ZONES; ++i) {
    SceneObject& z = SceneObject::Create("Zone");
    z.GetTransform().SetPosition({15.0f + 60 * i, 2, 0});
    auto& box = z.AddComponent<BoxCollider2D>();
    box.SetSize({4, 6});
    box.SetIsTrigger(true);
    z.AddComponent<TriggerCounter>();
  }
}

void BuildEnginePile() {
  SceneObject& ground = SceneObject::Create("Ground");
  ground.AddComponent<EdgeCollider2D>().SetPoints({{-40, 0}, {40, 0}});
  // Ten rows of twenty, x from -20 to 18. Because a row has an even length, each column holds one
  // kind of shape. Rows lie 1.2 apart, so the pile drops and settles during the warm-up.
  for (int i = 0; i < PILE; ++i) {
    SceneObject& o = EngineBody("Crate", {-20.0f + (i % 20) * 2.0f, 1.0f + (i / 20) * 1.2f});
    if (i % 2) {
      o.AddComponent<BoxCollider2D>();
    } else {
      o.AddComponent<CircleCollider2D>();
    }
  }
}

// Bouncing bodies in a closed box: nothing ever sleeps.
Vec2 SwarmVelocity(int i) { return {static_cast<float>((i * 37) % 21 - 10), static_cast<float>((i * 53) % 17 - 8)}; }
// Fills x from -19 to 19 and y from 2 to 20, inside the walls at -21, 21, 0 and 30.
Vec2 SwarmPosition(int i) { return {-19.0f + (i % 20) * 2.0f, 2.0f + (i / 20) * 2.0f}; }
// The first point is repeated at the end to close the box.
const std::vector<Vec2> SWARM_WALLS = {{-21, 0}, {21, 0}, {21, 30}, {-21, 30}, {-21, 0}};

void BuildEngineSwarm() {
  SceneObject& walls = SceneObject::Create("Walls");
  walls.AddComponent<EdgeCollider2D>().SetPoints(SWARM_WALLS);
  for (int i = 0; i < PILE; ++i) {
    SceneObject& o = EngineBody("Ball", SwarmPosition(i));
    Collider2D& c = i % 2 ? static_cast<Collider2D&>(o.AddComponent<BoxCollider2D>())
                          : static_cast<Collider2D&>(o.AddComponent<CircleCollider2D>());
    // Full bounce and no friction keep the balls moving. Ball 1, for example, starts at velocity
    // (6, -6).
    c.SetBounciness(1);
    c.SetFriction(0);
    o.GetComponent<RigidBody2D>()->SetVelocity(SwarmVelocity(i));
  }
}

void RunEngine(benchmark::State& state, void (*build)()) {
  // The runtime has to exist before build creates scene objects. Only the physics system is
  // stepped, so the rest of a frame stays out of the figure.
  auto runtime = NewRuntime();
  build();
  auto& physics = runtime->System<PhysicsSystem2D>();
  for (int i = 0; i < WARM_UP_STEPS; ++i) physics.OnPhysicsStep(STEP);
  for (auto _ : state) physics.OnPhysicsStep(STEP);
  state.SetItemsProcessed(state.iterations());
}

// ---- the same world on raw Box2D ---------------------------------------------------------------

b2Body* RawBody(b2World& w, b2Vec2 at, b2BodyType type = b2_dynamicBody) {
  b2BodyDef def;
  def.type = type;
  def.position = at;
  def.angularDamping = 0.05f;
  return w.CreateBody(&def);
}

// Box2D copies the shape, so callers may pass one from the stack. A sensor gets density 0 and adds
// no mass.
b2Fixture* RawFixture(b2Body* b, const b2Shape& shape, float friction = 0.4f, bool sensor = false) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = friction;
  def.density = sensor ? 0 : 1;
  def.isSensor = sensor;
  return b->CreateFixture(&def);
}

// Sets the mass and scales the inertia with it. Box2D gives inertia about the body's origin, so
// the part due to the centre's offset is removed, the rest scaled and the offset part added again
// for the new mass. The 3 x 0.8 chassis goes from mass 2.4 and inertia 1.928 to 10 and about 8.03.
// A fixture with density must be attached first, as the old mass is a divisor.
void RawMass(b2Body* b, float mass) {
  b2MassData md;
  b->GetMassData(&md);
  float ratio = mass / md.mass;
  float centroid = md.I - md.mass * b2Dot(md.center, md.center);
  md.mass = mass;
  md.I = centroid * ratio + mass * b2Dot(md.center, md.center);
  b->SetMassData(&md);
}

b2Body* RawBox(b2World& w, b2Vec2 at, b2Vec2 size, float mass = 1) {
  b2Body* b = RawBody(w, at);
  b2PolygonShape box;
  // SetAsBox takes half the width and height.
  box.SetAsBox(size.x / 2, size.y / 2);
  RawFixture(b, box);
  RawMass(b, mass);
  return b;
}

b2Body* RawCircle(b2World& w, b2Vec2 at, float radius, float friction = 0.4f) {
  b2Body* b = RawBody(w, at);
  b2CircleShape circle;
  circle.m_radius = radius;
  RawFixture(b, circle, friction);
  RawMass(b, 1);
  return b;
}

void BuildRawLevel(b2World& w) {
  b2Body* ground = RawBody(w, {0, 0}, b2_staticBody);
  for (int i = 0; i < ROAD_SEGMENTS; ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided({i * SEGMENT_LENGTH, RoadHeight(i)}, {(i + 1) * SEGMENT_LENGTH, RoadHeight(i + 1)});
    RawFixture(ground, edge);
  }
  b2Body* body = RawBox(w, {5, 2.4f}, {3, 0.8f}, 10);
  b2CircleShape sensor;
  sensor.m_radius = 1.5f;
  RawFixture(body, sensor, 0.4f, true);
  RawMass(body, 10);
  for (float side : {-1.0f, 1.0f}) {
    b2Body* wheel = RawCircle(w, {5 + 1.1f * side, 1.5f}, 0.5f, 1);
    b2WheelJointDef def;
    // The anchor is the wheel's centre and the axis points up, as the engine's anchor and 90
    // degree suspension angle have it.
    def.Initialize(body, wheel, wheel->GetPosition(), {0, 1});
    def.enableMotor = side < 0;
    // Box2D wants radians: -900 degrees a second is about -15.7.
    def.motorSpeed = -900 * b2_pi / 180;
    def.maxMotorTorque = 1500;
    // Turns 4 Hz and a damping ratio of 0.7 into spring constants using both bodies' masses, so
    // the masses must be set before this.
    b2LinearStiffness(def.stiffness, def.damping, 4, 0.7f, body, wheel);
    w.CreateJoint(&def);
  }
  for (int i = 0; i < OBSTACLES; ++i) RawBox(w, {20.0f + 35 * i, 3}, {0.8f, 0.8f});
  for (int i = 0; i < ZONES; ++i) {
    b2PolygonShape box;
    // Half sizes again, for the engine's 4 x 6 zones. They are sensors on the one static body,
    // placed by their offset.
    box.SetAsBox(2, 3, {15.0f + 60 * i, 2}, 0);
    RawFixture(ground, box, 0.4f, true);
  }
}

void BuildRawPile(b2World& w) {
  b2Body* ground = RawBody(w, {0, 0}, b2_staticBody);
  b2EdgeShape edge;
  edge.SetTwoSided({-40, 0}, {40, 0});
  RawFixture(ground, edge);
  for (int i = 0; i < PILE; ++i) {
    // The same grid as in the engine's pile, so both worlds start alike.
    b2Vec2 at(-20.0f + (i % 20) * 2.0f, 1.0f + (i / 20) * 1.2f);
    if (i % 2) {
      RawBox(w, at, {1, 1});
    } else {
      RawCircle(w, at, 0.5f);
    }
  }
}

void BuildRawSwarm(b2World& w) {
  b2Body* walls = RawBody(w, {0, 0}, b2_staticBody);
  // Five points give four edges, each from one point to the next.
  for (size_t i = 0; i + 1 < SWARM_WALLS.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided({SWARM_WALLS[i].x, SWARM_WALLS[i].y}, {SWARM_WALLS[i + 1].x, SWARM_WALLS[i + 1].y});
    RawFixture(walls, edge);
  }
  for (int i = 0; i < PILE; ++i) {
    Vec2 at = SwarmPosition(i), v = SwarmVelocity(i);
    b2Body* b = i % 2 ? RawBox(w, {at.x, at.y}, {1, 1}) : RawCircle(w, {at.x, at.y}, 0.5f);
    // Replaces the friction that RawFixture set, to match the engine's swarm.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      f->SetRestitution(1);
      f->SetFriction(0);
    }
    b->SetLinearVelocity({v.x, v.y});
  }
}

void RunRaw(benchmark::State& state, void (*build)(b2World&)) {
  b2World world(b2Vec2(0, -9.81f));
  build(world);
  // The same warm-up as in RunEngine, so both timings start at the same simulated moment.
  for (int i = 0; i < WARM_UP_STEPS; ++i) world.Step(STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  for (auto _ : state) world.Step(STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  state.SetItemsProcessed(state.iterations());
}

void BM_LevelStepEngine(benchmark::State& state) { RunEngine(state, BuildEngineLevel); }
void BM_LevelStepRawBox2D(benchmark::State& state) { RunRaw(state, BuildRawLevel); }
void BM_PileOf200StepEngine(benchmark::State& state) { RunEngine(state, BuildEnginePile); }
void BM_PileOf200StepRawBox2D(benchmark::State& state) { RunRaw(state, BuildRawPile); }
void BM_SwarmOf200StepEngine(benchmark::State& state) { RunEngine(state, BuildEngineSwarm); }
void BM_SwarmOf200StepRawBox2D(benchmark::State& state) { RunRaw(state, BuildRawSwarm); }

}  // namespace

// A fixed number of steps keeps the car on the road and both worlds in the same stretch of their run.
BENCHMARK(BM_LevelStepEngine)->Iterations(3000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
// 3000 steps are a minute of driving, and each repetition builds its world afresh.
BENCHMARK(BM_LevelStepRawBox2D)->Iterations(3000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
// The pile and the swarm run for 1000 steps, twenty simulated seconds.
BENCHMARK(BM_PileOf200StepEngine)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PileOf200StepRawBox2D)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwarmOf200StepEngine)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwarmOf200StepRawBox2D)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
