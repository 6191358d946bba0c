/*
 * Holds the settings shared by all colliders and passes changes on to the physics world. Setters
 * store the value first and touch Box2D only while _native exists, so properties can be set while
 * the collider is out of the world. Friction and bounciness are patched into live fixtures,
 * geometry and density go through a rebuild, and a trigger change removes and adds the collider
 * again. World-space queries call SyncOne first, so that they see moves made since the last step.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

DD_REGISTER_COMPONENT(Collider2D)

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
  t.Property("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::Offset, &Collider2D::SetOffset)
      .Property("friction", &Collider2D::Friction, &Collider2D::SetFriction)
      .Property("bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness)
      .Property("density", &Collider2D::Density, &Collider2D::SetDensity);
}

Collider2D::Collider2D() = default;

// The world is looked up with Find and tested, so a collider that outlives it is destroyed without
// a removal.
Collider2D::~Collider2D() {
  if (_native)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->RemoveCollider(*this);
}

void Collider2D::OnEnabled() { PhysicsWorld2D::Get().AddCollider(*this); }
void Collider2D::OnDisabled() { PhysicsWorld2D::Get().RemoveCollider(*this); }

void Collider2D::OnDestroyed() {
  // Ends queued by the disabling still name this collider: deliver them while it exists.
  if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->Contacts().FlushFor(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  if (!_native) return;
  // A trigger and a solid collider report different hooks: the old contacts end, new ones begin.
  PhysicsWorld2D& w = PhysicsWorld2D::Get();
  w.RemoveCollider(*this);
  // End hooks may run during the removal and disable this collider, so its state is asked again
  // before it is added.
  if (IsActiveAndEnabled()) w.AddCollider(*this);
}

void Collider2D::SetOffset(Vec2 offset) {
  if (_offset == offset) return;
  _offset = offset;
  GeometryChanged();
}

void Collider2D::SetFriction(float friction) {
  // Negative values become 0, and so does NaN, because the comparison inside max is then false and
  // the first argument wins.
  _friction = std::max(0.0f, friction);
  if (!_native) return;
  for (b2Fixture* f : _native->fixtures) f->SetFriction(_friction);
  // Contacts keep the mixed value from when they began.
  for (b2ContactEdge* e = _native->body->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void Collider2D::SetBounciness(float bounciness) {
  _bounciness = std::max(0.0f, bounciness);
  if (!_native) return;
  for (b2Fixture* f : _native->fixtures) f->SetRestitution(_bounciness);
  // As with friction, live contacts hold a mixed value that must be recomputed.
  for (b2ContactEdge* e = _native->body->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void Collider2D::SetDensity(float density) {
  _density = std::max(0.0f, density);
  // There is no early return here: setting the same density again still rebuilds.
  GeometryChanged();
}

void Collider2D::GeometryChanged() {
  if (_native) PhysicsWorld2D::Get().RebuildCollider(*this);
}

RigidBody2D* Collider2D::AttachedRigidbody() const { return _native ? _native->rigidbody.Get() : nullptr; }

bool Collider2D::IsInSimulation() const { return _native && _native->body && _native->body->IsEnabled(); }

// Both the centre and the points are shifted, so the kind need not be tested. With offset {1, 0},
// a box spanning x from -1 to 1 comes out spanning 0 to 2.
std::vector<Collider2D::Shape> Collider2D::Shapes() const {
  std::vector<Shape> shapes;
  BuildShapes(shapes);
  for (Shape& s : shapes) {
    s.center += _offset;
    for (Vec2& p : s.points) p += _offset;
  }
  return shapes;
}

Rect Collider2D::Bounds() const {
  if (!IsInSimulation() || _native->bodyShapes.empty()) return {};
  PhysicsWorld2D::Get().SyncOne(const_cast<Collider2D&>(*this));
  // SyncOne works on the native part, so its state is tested again before the body is used.
  if (!IsInSimulation()) return {};
  b2Transform xf = _native->body->GetTransform();
  // Starting inside out makes the first shape set both corners.
  b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
  // A circle at (3, 1) with radius 0.5 stretches the box to (2.5, 0.5) and (3.5, 1.5), returned as
  // {2.5, 0.5, 1, 1}. Polygon points use radius 0.
  auto grow = [&](b2Vec2 p, float r) {
    lo = b2Min(lo, p - b2Vec2(r, r));
    hi = b2Max(hi, p + b2Vec2(r, r));
  };
  for (const Shape& s : _native->bodyShapes) {
    if (s.kind == Shape::Kind::Circle) {
      grow(b2Mul(xf, b2Vec2(s.center.x, s.center.y)), s.radius);
      continue;
    }
    for (Vec2 p : s.points) grow(b2Mul(xf, b2Vec2(p.x, p.y)), 0);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// One fixture containing the point is enough. Edge chains have no inside, so Box2D reports false
// for them.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!IsInSimulation()) return false;
  PhysicsWorld2D::Get().SyncOne(const_cast<Collider2D&>(*this));
  for (b2Fixture* f : _native->fixtures)
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  return false;
}

// Asks the tracker rather than Box2D, so the answer agrees with the hooks.
bool Collider2D::IsTouching(const Collider2D& other) const {
  PhysicsWorld2D* w = PhysicsWorld2D::Find();
  return w && w->Contacts().IsTouching(*this, other);
}

}  // namespace engine
