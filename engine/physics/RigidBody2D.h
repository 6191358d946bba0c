// A body simulated by the 2D physics: dynamic (moved by gravity, forces and contacts), kinematic (moved
// by its velocity or MovePosition, pushes dynamic bodies and is not pushed back) or static.
// The scene object's transform and the body stay in step both ways: after every physics step the body's
// pose is written to the transform, and a transform moved by game code (or carried by a moving parent)
// moves the body before the next step or query. Colliders on the object and on its descendants (down to
// the next body) give the body its shape.
// Units: world units and seconds; rotation in degrees from 0 to 360 about the view axis, angular velocity
// in degrees per second; a force of 1 accelerates a mass of 1 by 1 unit per second squared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsWorld2D;

enum class RigidBodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next physics step (newtons). Impulse: an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

class RigidBody2D final : public Component {
  DD_TYPE(RigidBody2D)

 public:
  RigidBody2D();
  ~RigidBody2D() override;

  RigidBodyType2D BodyType() const { return _bodyType; }
  void SetBodyType(RigidBodyType2D type);
  bool IsKinematic() const { return _bodyType == RigidBodyType2D::Kinematic; }
  // The kinematic switch: true makes the body kinematic, false dynamic.
  void SetKinematic(bool kinematic);
  // A body that is not simulated keeps its pose and velocity, takes part in no contacts and no queries,
  // and its joints stop acting; switching it off ends its contacts at once.
  bool Simulated() const { return _simulated; }
  void SetSimulated(bool simulated);
  // In the simulation now: enabled on an active object and simulated.
  bool IsInSimulation() const;

  // World placement of the body (its scene object's origin).
  Vec2 Position() const;
  void SetPosition(Vec2 position);
  // Degrees in [0, 360); any angle may be set and reads back wrapped.
  float Rotation() const;
  void SetRotation(float degrees);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;  // degrees per second, counter-clockwise positive
  void SetAngularVelocity(float degreesPerSecond);

  // With UseAutoMass off (the default) the body weighs Mass() whatever its colliders' size, and its
  // rotational inertia follows its colliders' shapes scaled to that mass. With it on, the mass is the
  // colliders' area times their density.
  float Mass() const;
  void SetMass(float mass);
  bool UseAutoMass() const { return _useAutoMass; }
  void SetUseAutoMass(bool on);
  float Inertia() const;
  // Centre of mass in the body's own coordinates; set it to override the colliders' centroid.
  Vec2 CenterOfMass() const;
  void SetCenterOfMass(Vec2 local);
  void ResetCenterOfMass();
  Vec2 WorldCenterOfMass() const;

  // Drag: every step multiplies the velocity by 1 / (1 + step × drag) (the same rule for angular drag).
  float LinearDrag() const { return _linearDrag; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // Forces act on dynamic bodies only. A force is applied during the next physics step; an impulse
  // changes the velocity at once. Relative forces are given in the body's own axes (x to its right).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
  // Torque in force × units; an impulse torque changes the angular velocity by torque / inertia.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Moves the body to the position (rotation) during the next physics step, sweeping through what lies
  // between, and leaves its velocity as it was. Meant for kinematic bodies; works on dynamic ones.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  // Conversions between world space and the body's own space.
  Vec2 GetPoint(Vec2 worldPoint) const;
  Vec2 GetRelativePoint(Vec2 localPoint) const;
  Vec2 GetVector(Vec2 worldVector) const;
  Vec2 GetRelativeVector(Vec2 localVector) const;
  Vec2 GetPointVelocity(Vec2 worldPoint) const;

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld2D;
  struct Native;

  void ApplyMass();
  void ApplySettings();
  // Transform → body: true when game code moved the transform (or a parent) since the last sync.
  void SyncFromTransform() const;
  // Body → transform.
  void WriteTransform();
  void RecordSync();
  // The pose the transform gives the body: world position and z rotation in degrees.
  Vec2 TransformPosition() const;
  float TransformAngle() const;

  RigidBodyType2D _bodyType = RigidBodyType2D::Dynamic;
  bool _simulated = true;
  float _mass = 1;
  bool _useAutoMass = false;
  float _linearDrag = 0;
  float _angularDrag = 0.05f;
  float _gravityScale = 1;
  bool _freezeRotation = false;
  std::optional<Vec2> _centerOfMass;
  // Kept while the body is out of the simulation.
  Vec2 _velocity;
  float _angularVelocity = 0;
  std::optional<Vec2> _moveTarget;
  std::optional<float> _moveAngle;
  Vec2 _velocityBeforeMove;
  float _angularVelocityBeforeMove = 0;
  // What the transform said at the last sync, to notice moves made by game code.
  mutable uint64_t _syncStamp = 0;
  mutable Vec2 _syncPosition;
  mutable float _syncAngle = 0;
  mutable int _depth = 0;
  std::unique_ptr<Native> _native;
};

}  // namespace engine
