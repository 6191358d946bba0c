// Private to engine/physics (it includes Box2D): the Box2D world behind PhysicsSystem2D and the native
// state of bodies, colliders and joints. Game code and other modules use the public headers only.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

class ConstantForce2D;
class SceneObject;

struct RigidBody2D::Native {
  b2Body* body = nullptr;
  // Colliders on the body's own object: they move with it, so they are looked at only when game code
  // touched the object's placement or changed its layer.
  std::vector<Collider2D*> ownColliders;
  uint64_t colliderStamp = 0;
  int layer = 0;
};

struct Collider2D::Native {
  b2Body* body = nullptr;      // the world's ground body for a static collider
  Ref<RigidBody2D> rigidbody;  // empty for a static collider
  // The body's object while attached (a body that goes away re-attaches its colliders first).
  const SceneObject* bodyObject = nullptr;
  bool own = false;  // on the body's own object
  std::vector<b2Fixture*> fixtures;
  std::vector<Collider2D::Shape> bodyShapes;  // the geometry in the body's coordinates
};

struct Joint2D::Native {
  b2Joint* joint = nullptr;
};

struct JointFrame2D {
  b2Body* bodyA = nullptr;  // the joint's own body
  b2Body* bodyB = nullptr;  // the connected body, or the world's ground body
  bool toWorld = false;     // no connected body: bodyB is the ground
  b2Vec2 worldAnchor;
  b2Vec2 localAnchorA;
  b2Vec2 localAnchorB;
  bool collideConnected = false;
};

class PhysicsWorld2D final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The running engine's world, created on first use.
  static PhysicsWorld2D& Get();
  // The world if the runtime and its physics still exist (destructors).
  static PhysicsWorld2D* Find();

  b2World& World() { return _world; }
  b2Body* Ground() { return _ground; }
  ContactTracker2D& Contacts() { return _contacts; }

  // Settings.
  int velocityIterations = 8;
  int positionIterations = 4;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  bool debugOverlay = false;
  uint32_t LayerMask(int layer) const;
  void SetLayerMask(int layer, uint32_t mask);
  void ResetLayerMasks();

  // Bodies, colliders, joints and constant forces join while enabled.
  void AddBody(RigidBody2D& body);
  void RemoveBody(RigidBody2D& body);
  // The body left or joined the simulation (simulated switch).
  void BodySimulationChanged(RigidBody2D& body, bool simulated);
  void AddCollider(Collider2D& collider);
  // Ends the collider's contacts at once.
  void RemoveCollider(Collider2D& collider);
  // New geometry or placement; contacts carry on.
  void RebuildCollider(Collider2D& collider);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint);
  void RebuildJoint(Joint2D& joint);
  void AddConstantForce(ConstantForce2D& force);
  void RemoveConstantForce(ConstantForce2D& force);
  // The body has a MovePosition or MoveRotation for the next step.
  void QueueMove(RigidBody2D& body);
  // A body's mass changed: joints whose springs depend on it recompute them.
  void MassChanged(b2Body* body);

  // One step: transforms → bodies, forces, the Box2D step, bodies → transforms, contact hooks.
  void Step(float seconds);
  void SyncTransforms();
  // Brings one collider (and its body) up to date with the transforms.
  void SyncOne(Collider2D& collider);

  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
  std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t layerMask);
  void DrawDebug(const Physics2D::DebugLine& line);
  void Shutdown();

  // Hash of the placement versions and identities of an object and its ancestors below stop.
  static uint64_t ChainStamp(const SceneObject& from, const SceneObject* stop, int* depth = nullptr);
  bool Accepts(const Collider2D& collider, uint32_t layerMask) const;

 private:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void CreateFixtures(Collider2D& collider);
  void DestroyFixtures(Collider2D& collider);
  void ReattachColliders(RigidBody2D& body);
  void RefilterAll();
  void BuildPendingJoints();
  bool BuildJoint(Joint2D& joint);
  void SyncCollider(Collider2D& collider);
  std::vector<Collider2D*> CollidersAt(Vec2 point, uint32_t layerMask);
  void WriteTransforms();

  b2World _world;
  b2Body* _ground = nullptr;
  ContactTracker2D _contacts;
  std::array<uint32_t, 32> _layerMasks{};
  std::vector<RigidBody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  std::vector<Collider2D*> _looseColliders;  // static ones and those below their body's object
  std::vector<Joint2D*> _joints;
  std::vector<ConstantForce2D*> _forces;
  std::vector<RigidBody2D*> _moves;  // bodies with a MovePosition or MoveRotation for the next step
  std::vector<Collider2D*> _scratchColliders;
  bool _jointsPending = false;
  bool _bodiesSorted = true;
  uint64_t _enableSequence = 0;
};

}  // namespace engine
