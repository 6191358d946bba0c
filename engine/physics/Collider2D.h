// Base of the 2D colliders: the shape of a body (or, on an object without a body above it, a static
// shape of the world). The collider's scene object gives its tag and layer; the layer collision matrix
// (Physics2D) decides which layers meet.
//
// Contacts. During a physics step the touching pairs of colliders are collected; after the step the
// hooks run, begins first, then one stay for every trigger contact that lasts (also in the step it
// began), then ends. A trigger contact lasting n steps reports one begin, n stays and one end. Hooks are
// called on the enabled behaviours of each collider's object and, if different, of its body's object,
// with the other collider. Hooks may create, destroy, enable and disable bodies and colliders.
//
// Overlaps are tested at the start of a step, where the previous step left the bodies.
//
// Disabling rule: disabling a collider (or its body), switching its trigger flag, deactivating or
// destroying its object, or taking its body out of the simulation ends its contacts at once. The end
// hooks run before the call returns; inside a contact hook they run as soon as the contact being
// reported has reached all its hooks (so both sides always hear the begin before the end), and a
// collider destroyed outright in a hook still reports its ends before it is gone. Enabling it again
// while it still overlaps reports a new begin after the next step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsWorld2D;
class RigidBody2D;

class Collider2D : public Component {
  DD_TYPE(Collider2D)

 public:
  // Geometry in the collider's own coordinates.
  struct Shape {
    enum class Kind { Circle, Polygon, Edges };
    Kind kind = Kind::Polygon;
    Vec2 center;               // circles
    float radius = 0;          // circles
    std::vector<Vec2> points;  // polygons (any simple outline) and edge chains
  };

  ~Collider2D() override;

  // A trigger reports overlaps and does not push.
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  // Moves the shape in the collider's own coordinates.
  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset);
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  // 0 no bounce, 1 a perfect bounce.
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);
  // Mass per unit area, used by bodies with automatic mass.
  float Density() const { return _density; }
  void SetDensity(float density);

  // The body this collider belongs to; nullptr for a static collider of the world.
  RigidBody2D* AttachedRigidbody() const;
  bool IsInSimulation() const;
  // World-space bounding rectangle; empty when the collider is not in the simulation.
  Rect Bounds() const;
  bool OverlapPoint(Vec2 worldPoint) const;
  // Currently in contact with the other collider (as last reported to the hooks).
  bool IsTouching(const Collider2D& other) const;
  // The geometry with the offset applied, in the collider's own coordinates.
  std::vector<Shape> Shapes() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  Collider2D();
  // Subclasses describe their geometry in their own coordinates, without the offset.
  virtual void BuildShapes(std::vector<Shape>& out) const = 0;
  // Subclasses call this after their geometry changed; contacts carry on.
  void GeometryChanged();

 private:
  friend class PhysicsWorld2D;
  struct Native;

  bool _isTrigger = false;
  Vec2 _offset;
  float _friction = 0.4f;
  float _bounciness = 0;
  float _density = 1;
  // Placement of the collider relative to its body, to notice moves made by game code.
  uint64_t _placementStamp = 0;
  Vec3 _placementScale{1, 1, 1};
  int _layer = 0;
  uint64_t _enableSequence = 0;
  std::unique_ptr<Native> _native;
};

}  // namespace engine
