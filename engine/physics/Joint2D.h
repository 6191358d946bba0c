// Base of the 2D joints: a constraint between the body on the joint's own object and a connected body
// (or a fixed point of the world when there is none). A joint acts while both bodies are in the
// simulation; it is built as soon as they are, whatever order they woke in.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsWorld2D;
class RigidBody2D;
struct JointFrame2D;  // the bodies and world anchor a joint is built from (private to the physics)

class Joint2D : public Component {
  DD_TYPE(Joint2D)

 public:
  ~Joint2D() override;

  // The body of the joint's own object.
  RigidBody2D* AttachedRigidbody() const;
  // nullptr connects the joint to the world at the connected anchor (world coordinates then).
  RigidBody2D* ConnectedBody() const { return _connectedBody.Get(); }
  void SetConnectedBody(RigidBody2D* body);
  // Whether the two joined bodies collide with each other.
  bool EnableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool on);
  // Anchor in the own body's coordinates.
  Vec2 Anchor() const { return _anchor; }
  void SetAnchor(Vec2 anchor);
  // Anchor in the connected body's coordinates; with auto-configuration it is taken from where the own
  // anchor lies when the joint is built.
  Vec2 ConnectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(Vec2 anchor);
  bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // The joint is built and acting.
  bool IsJointActive() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  Joint2D();
  struct Native;
  Native& NativeState() const { return *_native; }
  // The native joint exists (it may still be idle while a body is out of the simulation).
  bool IsBuilt() const;
  // A changed setting must reach bodies that have gone to sleep.
  void WakeBodies();
  // Builds the native joint into NativeState(); false if the settings do not make a joint.
  virtual bool BuildNative(PhysicsWorld2D& world, const JointFrame2D& frame) = 0;
  // A joint without a connected body uses the world; some joints never use a connected body.
  virtual bool UsesConnectedBody() const { return true; }
  // A joined body's mass changed (springs are set from the masses).
  virtual void OnBodyMassChanged() {}
  // Rebuilds the joint after a setting that Box2D cannot change in place.
  void Rebuild();

 private:
  friend class PhysicsWorld2D;

  Ref<RigidBody2D> _connectedBody;
  bool _enableCollision = false;
  Vec2 _anchor;
  Vec2 _connectedAnchor;
  bool _autoConfigureConnectedAnchor = true;
  bool _missingBodyLogged = false;
  std::unique_ptr<Native> _native;
};

}  // namespace engine
