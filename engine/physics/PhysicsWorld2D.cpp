/*
 * Keeps Box2D's bodies, fixtures and joints in line with the scene's components. A step syncs
 * moved transforms into the bodies, applies forces and queued moves, runs the solver, writes poses
 * back and then lets the contact tracker call the hooks. A collider hangs on the nearest usable
 * body up its parent chain, or on a shared static ground body, and is rebuilt when its placement
 * changes. Joints stay pending until their bodies exist. Removals change the world first and
 * deliver hooks afterwards, because hooks may themselves add or remove components.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

namespace {

// Seed and multiplier of the hash in ChainStamp, which mixes in whole 64-bit values.
constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Sums the cross products around the closed outline: positive for counter-clockwise, negative for
// clockwise. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0, halved to an area of 1.
float SignedArea(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Drops points that lie on top of their predecessor (Box2D would weld them and may end up degenerate).
std::vector<b2Vec2> Weld(const std::vector<b2Vec2>& in, bool closed) {
  std::vector<b2Vec2> out;
  for (const b2Vec2& p : in)
    if (out.empty() || b2DistanceSquared(out.back(), p) > b2_linearSlop * b2_linearSlop) out.push_back(p);
  // A closed outline also has an edge from its last point to its first, so trailing points that
  // fall on the first are dropped too.
  if (closed)
    while (out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= b2_linearSlop * b2_linearSlop)
      out.pop_back();
  return out;
}

// A counter-clockwise outline Box2D can take as one polygon.
bool IsConvexPiece(const std::vector<b2Vec2>& p) {
  size_t n = p.size();
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  for (size_t i = 0; i < n; ++i) {
    b2Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    // A corner that turns right or is nearly straight fails, which sends the outline to
    // Triangulate.
    if (b2Cross(b - a, c - b) <= b2_linearSlop * b2_linearSlop) return false;
  }
  return true;
}

// Expects a counter-clockwise triangle: the point is inside when it is to the left of all three
// edges. Points on the border count as inside, so they stop an ear from being cut.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return b2Cross(b - a, p - a) >= 0 && b2Cross(c - b, p - b) >= 0 && b2Cross(a - c, p - c) >= 0;
}

// Ear clipping of a simple counter-clockwise outline.
std::vector<std::array<b2Vec2, 3>> Triangulate(std::vector<b2Vec2> p) {
  std::vector<std::array<b2Vec2, 3>> out;
  // Each pass removes exactly one point, an ear's tip or a dropped corner, so the guard is only a
  // backstop. Five points take two passes and leave a last triangle.
  size_t guard = p.size() * p.size() + 8;
  while (p.size() > 3 && guard-- > 0) {
    size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (b2Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InTriangle(p[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      // Only the ear's tip goes; its two neighbours stay in the outline and are now joined
      // directly.
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      // Flat corners only (collinear points): drop one and go on.
      size_t flat = 0;
      for (size_t i = 0; i < n; ++i) {
        b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        // Picks the last corner that is straight within epsilon. If there is none, point 0 is
        // dropped, so the loop still advances.
        if (std::fabs(b2Cross(b - a, c - b)) <= b2_epsilon) flat = i;
      }
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(flat));
    }
  }
  if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
  return out;
}

// Filters out slivers before they reach Box2D, whose polygons need distinct points and a real
// area. The signed area also rejects clockwise triangles.
bool UsableTriangle(const std::array<b2Vec2, 3>& t) {
  for (int i = 0; i < 3; ++i)
    if (b2DistanceSquared(t[i], t[(i + 1) % 3]) <= b2_linearSlop * b2_linearSlop) return false;
  return b2Cross(t[1] - t[0], t[2] - t[0]) * 0.5f > b2_linearSlop * b2_linearSlop;
}

// The return value steers Box2D's cast. -1 passes over the fixture, while returning its fraction
// shortens the ray to this hit, so later reports can only be nearer and the last accepted one is
// the nearest.
struct RayCallback final : b2RayCastCallback {
  const PhysicsWorld2D* world = nullptr;
  uint32_t mask = 0;
  b2Fixture* best = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !world->Accepts(*c, mask)) return -1;
    best = f;
    point = p;
    normal = n;
    fraction = fr;
    return fr;
  }
};

struct PointCallback final : b2QueryCallback {
  const PhysicsWorld2D* world = nullptr;
  uint32_t mask = 0;
  b2Vec2 point;
  std::vector<Collider2D*> found;
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    // The query matches bounding boxes only, so TestPoint decides whether the point is really
    // inside. Returning true keeps the query going.
    if (!c || !world->Accepts(*c, mask) || !f->TestPoint(point)) return true;
    // A collider can own several fixtures, such as the triangles of a concave outline, but is
    // listed once.
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return true;
  }
};

// The search starts at the collider's own object. An inactive or disabled body does not end it;
// the walk goes on to the parents.
RigidBody2D* ResolveBody(const Collider2D& c) {
  for (const SceneObject* o = &c.Owner(); o; o = o->Parent())
    if (RigidBody2D* rb = o->GetComponent<RigidBody2D>(); rb && rb->IsActiveAndEnabled() && rb->IsEnabled()) return rb;
  return nullptr;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : _world(b2Vec2(0, -9.81f)) {
  _world.SetContactListener(this);
  _world.SetContactFilter(this);
  _world.SetDestructionListener(this);
  // The ground carries colliders that have no rigid body and the world end of joints. It stays
  // unrotated at the origin, so its local coordinates are world coordinates, which CreateFixtures
  // and BuildJoint rely on.
  b2BodyDef def;
  def.type = b2_staticBody;
  _ground = _world.CreateBody(&def);
  ResetLayerMasks();
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components are gone by now; Box2D frees what is left with the world.
  _world.SetContactListener(nullptr);
  _world.SetDestructionListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Get() { return Runtime::Get().System<PhysicsSystem2D>().World(); }

// For callers that may run without a runtime or physics system, such as a joint's destructor; they
// must handle null.
PhysicsWorld2D* PhysicsWorld2D::Find() {
  if (!Runtime::Exists()) return nullptr;
  auto* s = Runtime::Get().FindSystem<PhysicsSystem2D>();
  return s ? &s->World() : nullptr;
}

// ---- settings -----------------------------------------------------------------------------------

uint32_t PhysicsWorld2D::LayerMask(int layer) const {
  // An unknown layer gets an empty mask and so collides with nothing.
  return layer >= 0 && layer < 32 ? _layerMasks[static_cast<size_t>(layer)] : 0;
}

void PhysicsWorld2D::SetLayerMask(int layer, uint32_t mask) {
  if (layer < 0 || layer >= 32) return;
  _layerMasks[static_cast<size_t>(layer)] = mask;
  // The matrix is symmetric.
  for (int other = 0; other < 32; ++other) {
    // Copies the new row into the matching column. Layer 2 with mask 1 sets bit 2 in row 0 and
    // clears it in rows 1 to 31.
    uint32_t bit = 1u << layer;
    if (mask & (1u << other)) {
      _layerMasks[static_cast<size_t>(other)] |= bit;
    } else {
      _layerMasks[static_cast<size_t>(other)] &= ~bit;
    }
  }
  RefilterAll();
}

void PhysicsWorld2D::ResetLayerMasks() {
  _layerMasks.fill(0xFFFFFFFFu);
  RefilterAll();
}

// Existing contacts keep their old filter result until Refilter marks them for another
// ShouldCollide. Listed colliders have native state: it is created before they are listed and
// freed after they are taken off.
void PhysicsWorld2D::RefilterAll() {
  for (Collider2D* c : _colliders)
    for (b2Fixture* f : c->_native->fixtures) f->Refilter();
}

bool PhysicsWorld2D::Accepts(const Collider2D& c, uint32_t layerMask) const {
  // Reads the object's layer as it is now, whereas ShouldCollide uses the copy stored at the last
  // sync.
  int layer = c.Owner().layer;
  if (layer < 0 || layer >= 32 || !(layerMask & (1u << layer))) return false;
  return queriesHitTriggers || !c.IsTrigger();
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Layers as the last sync saw them (a changed layer refilters its fixtures).
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  if (!ca || !cb) return false;
  int lb = cb->_layer;
  return lb >= 0 && lb < 32 && (LayerMask(ca->_layer) & (1u << lb)) != 0;
}

void PhysicsWorld2D::BeginContact(b2Contact* contact) { _contacts.Began(contact); }
void PhysicsWorld2D::EndContact(b2Contact* contact) { _contacts.Ended(contact); }

void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
  // A body went away and took its joints along; the joint is rebuilt when both bodies are back.
  auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
  // Box2D calls this for joints destroyed along with a body, not for those passed to DestroyJoint.
  // Clearing the pointer matters because the joint's memory is about to be freed; the native state
  // stays, which keeps the joint registered for a rebuild.
  if (j && j->_native && j->_native->joint == joint) {
    j->_native->joint = nullptr;
    _jointsPending = true;
  }
}

// Hashes the transform version and address of each object from the start up to, but not including,
// stop, so that a moved link or a new parent shows as a different stamp. Depth is the number of
// objects visited less one: 0 for a root without a stop, and -1 when the start is the stop itself.
uint64_t PhysicsWorld2D::ChainStamp(const SceneObject& from, const SceneObject* stop, int* depth) {
  uint64_t h = FNV_OFFSET;
  int d = -1;
  for (const SceneObject* o = &from; o && o != stop; o = o->Parent()) {
    h = (h ^ o->GetTransform().Version()) * FNV_PRIME;
    h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * FNV_PRIME;
    ++d;
  }
  if (depth) *depth = d;
  return h;
}

// ---- bodies -------------------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(RigidBody2D& rb) {
  if (rb._native) return;
  b2BodyDef def;
  switch (rb._bodyType) {
    case RigidBodyType2D::Dynamic: def.type = b2_dynamicBody; break;
    case RigidBodyType2D::Kinematic: def.type = b2_kinematicBody; break;
    case RigidBodyType2D::Static: def.type = b2_staticBody; break;
  }
  def.position = ToB2(rb.TransformPosition());
  def.angle = rb.TransformAngle() * DEG2RAD;
  def.linearVelocity = ToB2(rb._velocity);
  def.angularVelocity = rb._angularVelocity * DEG2RAD;
  def.linearDamping = rb._linearDrag;
  def.angularDamping = rb._angularDrag;
  def.gravityScale = rb._gravityScale;
  def.fixedRotation = rb._freezeRotation;
  def.enabled = rb._simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb._native = std::make_unique<RigidBody2D::Native>();
  rb._native->body = _world.CreateBody(&def);
  rb.RecordSync();
  // SyncTransforms looks at the body's own colliders only when its stamp or layer differs from
  // these copies.
  rb._native->colliderStamp = rb._syncStamp;
  rb._native->layer = rb.Owner().layer;
  _bodies.push_back(&rb);
  // Needs the native body in place, because CreateFixtures uses the ground for a body without one.
  // Mass follows once the fixtures are attached, and joints that waited for this body are tried
  // last.
  ReattachColliders(rb);
  rb.ApplyMass();
  _jointsPending = true;
  BuildPendingJoints();
}

void PhysicsWorld2D::ReattachColliders(RigidBody2D& rb) {
  for (Collider2D* c : rb.Owner().GetComponentsInChildren<Collider2D>()) {
    if (!c->_native) continue;
    // Colliders that were on the ground or on a body further up move to this one. Those below a
    // nearer body still resolve to that body and are left alone.
    if (ResolveBody(*c) != c->_native->rigidbody.Get()) RebuildCollider(*c);
  }
}

void PhysicsWorld2D::RemoveBody(RigidBody2D& rb) {
  if (!rb._native) return;
  b2Body* b = rb._native->body;
  // Held as references, because the hooks run by Deliver may destroy some of these colliders
  // before the last loop reaches them.
  std::vector<Ref<Collider2D>> attached;
  for (Collider2D* c : _colliders)
    if (c->_native->body == b) attached.emplace_back(c);
  // Change the world first and run the end hooks after, so that hooks see a consistent world.
  for (auto& ref : attached) _contacts.EndAll(*ref, false);
  for (auto& ref : attached) DestroyFixtures(*ref);
  // Saves the motion in the component, in degrees for the turn. AddBody starts from these values,
  // so a body that is disabled and enabled again keeps its velocity.
  rb._velocity = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
  rb._angularVelocity = b->GetAngularVelocity() * RAD2DEG;
  _world.DestroyBody(b);
  // The lists hold plain pointers and Step uses them without a check, so the body must leave both
  // before its native state is freed.
  std::erase(_bodies, &rb);
  std::erase(_moves, &rb);
  rb._moveTarget.reset();
  rb._moveAngle.reset();
  rb._native.reset();
  _contacts.Deliver();
  // The colliders that are still enabled now belong to the next body up, or to the world.
  for (auto& ref : attached)
    if (Collider2D* c = ref.Get(); c && c->_native && !c->_native->body) CreateFixtures(*c);
}

void PhysicsWorld2D::BodySimulationChanged(RigidBody2D& rb, bool simulated) {
  if (!rb._native) return;
  b2Body* b = rb._native->body;
  if (b->IsEnabled() == simulated) return;
  if (simulated) {
    // A body outside the simulation follows its transform, so the current pose is taken over
    // before its fixtures can touch anything.
    rb.SyncFromTransform();
    b->SetEnabled(true);
    return;
  }
  // The pairs are ended while the body is still enabled, but their hooks wait until it is off.
  for (Collider2D* c : _colliders)
    if (c->_native->body == b) _contacts.EndAll(*c, false);
  b->SetEnabled(false);
  _contacts.Deliver();
}

void PhysicsWorld2D::QueueMove(RigidBody2D& body) {
  // A body is listed once, however many moves are asked for before the next step.
  if (std::find(_moves.begin(), _moves.end(), &body) == _moves.end()) _moves.push_back(&body);
}

void PhysicsWorld2D::MassChanged(b2Body* body) {
  // BuildJoint sets the user pointer only after a joint is complete, so one still being built is
  // passed over.
  for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
    if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->OnBodyMassChanged();
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  if (c._native) return;
  c._native = std::make_unique<Collider2D::Native>();
  // Breaks ties in point queries: of two colliders at the same z, the one enabled later comes
  // first.
  c._enableSequence = ++_enableSequence;
  _colliders.push_back(&c);
  CreateFixtures(c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  if (!c._native) return;
  // The end hooks are held back until the collider is off the list and its fixtures are gone, so a
  // hook cannot meet it half removed.
  _contacts.EndAll(c, false);
  DestroyFixtures(c);
  std::erase(_colliders, &c);
  c._native.reset();
  _contacts.Deliver();
}

// Unlike RemoveCollider, this does not end the contacts itself. Box2D reports lost ones through
// EndContact as the fixtures go, and the tracker works out what began or ended after the next
// step.
void PhysicsWorld2D::RebuildCollider(Collider2D& c) {
  if (!c._native) return;
  DestroyFixtures(c);
  CreateFixtures(c);
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c) {
  Collider2D::Native& n = *c._native;
  // Without a body there are no fixtures, so a repeated call does nothing.
  if (!n.body) return;
  for (b2Fixture* f : n.fixtures) n.body->DestroyFixture(f);
  n.fixtures.clear();
  n.bodyShapes.clear();
  if (n.own) {
    if (RigidBody2D* owner = n.rigidbody.Get(); owner && owner->_native) std::erase(owner->_native->ownColliders, &c);
  } else {
    std::erase(_looseColliders, &c);
  }
  n.body = nullptr;
  n.bodyObject = nullptr;
  n.own = false;
  // Fetched before the link is cleared, so that the body's mass can be updated without the removed
  // shapes.
  RigidBody2D* rb = n.rigidbody.Get();
  n.rigidbody.Reset();
  if (rb && rb->_native) rb->ApplyMass();
}

void PhysicsWorld2D::CreateFixtures(Collider2D& c) {
  Collider2D::Native& n = *c._native;
  RigidBody2D* rb = ResolveBody(c);
  // A body component that has no Box2D body yet counts as absent; AddBody later brings the
  // collider over through ReattachColliders.
  if (rb && !rb->_native) rb = nullptr;
  n.rigidbody = rb;
  n.body = rb ? rb->_native->body : _ground;
  n.bodyObject = rb ? &rb->Owner() : nullptr;
  const SceneObject& owner = c.Owner();
  // Colliders on the body's own object are checked only when that body changes. Those on child
  // objects or on the ground are loose and are checked at every sync.
  n.own = n.bodyObject == &owner;
  if (n.own) {
    rb->_native->ownColliders.push_back(&c);
  } else {
    _looseColliders.push_back(&c);
  }
  c._layer = owner.layer;
  // Covers the objects between the collider and its body. For a collider on the body's own object
  // that chain is empty and the stamp constant, so moving the body does not rebuild its fixtures.
  c._placementStamp = ChainStamp(owner, n.bodyObject);
  c._placementScale = c.GetTransform().lossyScale();

  // Collider space → body space.
  Mat4 m = c.GetTransform().LocalToWorld();
  if (rb) {
    // The body must match its transform before the two are compared, or the difference would be
    // built into the fixtures as an offset.
    rb->SyncFromTransform();
    b2Transform xf = n.body->GetTransform();
    Mat4 frame = Mat4::TRS({xf.p.x, xf.p.y, 0}, Quat::AngleAxis(xf.q.GetAngle() * RAD2DEG, {0, 0, 1}), {1, 1, 1});
    // The frame has no scale, so object scale ends up in the mapped points. With the body at (10,
    // 0) and the collider's object at (12, 0), unrotated and unscaled, local (1, 0) becomes (3,
    // 0).
    m = frame.Inverse() * m;
  }
  auto map = [&](Vec2 p) {
    Vec3 q = m.MultiplyPoint({p.x, p.y, 0});
    return b2Vec2(q.x, q.y);
  };
  // A circle cannot become an ellipse, so it takes the larger axis scale: under a scale of (2, 3),
  // radius 0.5 becomes 1.5.
  float scale = std::max(std::hypot(m(0, 0), m(1, 0)), std::hypot(m(0, 1), m(1, 1)));

  b2FixtureDef def;
  def.friction = c._friction;
  def.restitution = c._bounciness;
  // Triggers add no mass: a body's weight comes from its solid shapes.
  def.density = c._isTrigger ? 0 : c._density;
  def.isSensor = c._isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    // CreateFixture clones the shape, so callers can pass a local one.
    def.shape = &shape;
    n.fixtures.push_back(n.body->CreateFixture(&def));
  };
  auto complain = [&](const char* what) { Log::Write("Collider2D on ", owner.Path(), ": ", what, "; shape ignored"); };

  for (const Collider2D::Shape& s : c.Shapes()) {
    // The body-space copy is kept for DrawDebug. A rejected shape continues with the next one and
    // never reaches bodyShapes.
    Collider2D::Shape mapped = s;
    switch (s.kind) {
      case Collider2D::Shape::Kind::Circle: {
        b2CircleShape circle;
        circle.m_p = map(s.center);
        circle.m_radius = s.radius * scale;
        // Written as a negated comparison so that a NaN radius is rejected too.
        if (!(circle.m_radius > b2_linearSlop)) {
          complain("circle radius too small");
          continue;
        }
        mapped.center = {circle.m_p.x, circle.m_p.y};
        mapped.radius = circle.m_radius;
        add(circle);
        break;
      }
      case Collider2D::Shape::Kind::Polygon: {
        std::vector<b2Vec2> pts;
        for (Vec2 p : s.points) pts.push_back(map(p));
        pts = Weld(pts, true);
        if (pts.size() < 3 || std::fabs(SignedArea(pts)) <= b2_linearSlop * b2_linearSlop) {
          complain("outline needs at least three distinct points around an area");
          continue;
        }
        // The convexity test and the ear clipping expect counter-clockwise points. A mirroring
        // scale reverses the order as well.
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        int made = 0;
        if (IsConvexPiece(pts)) {
          b2PolygonShape poly;
          poly.Set(pts.data(), static_cast<int32>(pts.size()));
          add(poly);
          made = 1;
        } else {
          // Concave outlines, and those with more points than a Box2D polygon may have, become one
          // fixture per usable triangle. If all of them are slivers, made stays 0 and the shape is
          // refused.
          for (auto& t : Triangulate(pts)) {
            if (!UsableTriangle(t)) continue;
            b2PolygonShape poly;
            poly.Set(t.data(), 3);
            add(poly);
            ++made;
          }
        }
        if (made == 0) {
          complain("outline too thin");
          continue;
        }
        mapped.points.clear();
        for (b2Vec2 p : pts) mapped.points.push_back({p.x, p.y});
        break;
      }
      case Collider2D::Shape::Kind::Edges: {
        std::vector<b2Vec2> pts;
        for (Vec2 p : s.points) pts.push_back(map(p));
        pts = Weld(pts, false);
        if (pts.size() < 2) {
          complain("edge needs at least two distinct points");
          continue;
        }
        // Each pair of neighbours becomes its own fixture: four points make three edges, and the
        // ends are not joined.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          b2EdgeShape edge;
          edge.SetTwoSided(pts[i], pts[i + 1]);
          add(edge);
        }
        mapped.points.clear();
        for (b2Vec2 p : pts) mapped.points.push_back({p.x, p.y});
        break;
      }
    }
    n.bodyShapes.push_back(std::move(mapped));
  }
  if (rb) rb->ApplyMass();
}

void PhysicsWorld2D::SyncCollider(Collider2D& c) {
  Collider2D::Native& n = *c._native;
  if (!n.body) return;
  const SceneObject& owner = c.Owner();
  // A new layer changes only what the fixtures may touch, so they are filtered again and not
  // rebuilt.
  if (owner.layer != c._layer) {
    c._layer = owner.layer;
    for (b2Fixture* f : n.fixtures) f->Refilter();
  }
  const Transform& t = owner.GetTransform();
  // An object without a parent has its local scale as its world scale.
  Vec3 scale = owner.Parent() ? t.lossyScale() : t.localScale();
  // Scale is compared separately because the stamp leaves out the body's object and everything
  // above it, yet their scale is built into the fixtures.
  if (ChainStamp(owner, n.bodyObject) != c._placementStamp || !(scale == c._placementScale)) RebuildCollider(c);
}

// ---- joints -------------------------------------------------------------------------------------

void PhysicsWorld2D::AddJoint(Joint2D& j) {
  if (j._native) return;
  j._native = std::make_unique<Joint2D::Native>();
  _joints.push_back(&j);
  _jointsPending = true;
  BuildPendingJoints();
}

void PhysicsWorld2D::RemoveJoint(Joint2D& j) {
  if (!j._native) return;
  // DestroyJoint does not call SayGoodbye, so the pointer is dropped here together with the native
  // state.
  if (j._native->joint) _world.DestroyJoint(j._native->joint);
  std::erase(_joints, &j);
  j._native.reset();
}

void PhysicsWorld2D::RebuildJoint(Joint2D& j) {
  if (!j._native) return;
  if (j._native->joint) _world.DestroyJoint(j._native->joint);
  // A null pointer is how BuildPendingJoints recognises work. If the bodies are not ready, the
  // joint stays registered and is tried again later.
  j._native->joint = nullptr;
  _jointsPending = true;
  BuildPendingJoints();
}

void PhysicsWorld2D::BuildPendingJoints() {
  if (!_jointsPending) return;
  // Cleared first and set again by each joint that fails, so SyncTransforms keeps retrying while
  // something is waiting.
  _jointsPending = false;
  for (size_t i = 0; i < _joints.size(); ++i) {
    Joint2D* j = _joints[i];
    if (!j->_native->joint && !BuildJoint(*j)) _jointsPending = true;
  }
}

bool PhysicsWorld2D::BuildJoint(Joint2D& j) {
  RigidBody2D* own = j.GetComponent<RigidBody2D>();
  auto complain = [&](const char* what) {
    // A pending joint is tried again and again, so its problem is logged once. A successful build
    // clears the flag, and a later problem is logged again.
    if (j._missingBodyLogged) return;
    j._missingBodyLogged = true;
    Log::Write("Joint2D on ", j.Owner().Path(), ": ", what, "; joint inactive");
  };
  if (!own) {
    complain("no RigidBody2D on its object");
    return false;
  }
  if (!own->_native) return false;  // not in the scene yet
  RigidBody2D* other = nullptr;
  // A connected body that is set but not available makes the joint wait; an unset one attaches it
  // to the ground.
  if (j.UsesConnectedBody() && j._connectedBody.IsSet()) {
    other = j._connectedBody.Get();
    if (!other || !other->_native) return false;  // waits for it
    if (other == own) {
      complain("connected to its own body");
      return false;
    }
  }
  // The anchors below are worked out from the bodies' poses, so moves by game code must reach the
  // bodies first.
  own->SyncFromTransform();
  if (other) other->SyncFromTransform();
  JointFrame2D f;
  f.bodyA = own->_native->body;
  f.bodyB = other ? other->_native->body : _ground;
  f.toWorld = !other;
  f.localAnchorA = ToB2(j._anchor);
  f.worldAnchor = f.bodyA->GetWorldPoint(f.localAnchorA);
  if (j._autoConfigureConnectedAnchor) {
    // Takes the anchor from where the bodies are now. Unrotated, with the own body at (2, 0),
    // anchor (1, 0) lies at world (3, 0); for a connected body at (5, 0) that is (-2, 0). The
    // result is stored so that ConnectedAnchor() reports it.
    f.localAnchorB = f.bodyB->GetLocalPoint(f.worldAnchor);
    j._connectedAnchor = {f.localAnchorB.x, f.localAnchorB.y};
  } else {
    f.localAnchorB = ToB2(j._connectedAnchor);
  }
  f.collideConnected = j._enableCollision;
  if (!j.BuildNative(*this, f) || !j._native->joint) return false;
  // SayGoodbye and MassChanged find the component through this pointer.
  j._native->joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j._missingBodyLogged = false;
  return true;
}

// ---- constant forces ----------------------------------------------------------------------------

void PhysicsWorld2D::AddConstantForce(ConstantForce2D& f) {
  if (std::find(_forces.begin(), _forces.end(), &f) == _forces.end()) _forces.push_back(&f);
}
void PhysicsWorld2D::RemoveConstantForce(ConstantForce2D& f) { std::erase(_forces, &f); }

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() {
  bool sorted = true;
  int last = 0;
  for (size_t i = 0; i < _bodies.size(); ++i) {
    RigidBody2D* rb = _bodies[i];
    rb->SyncFromTransform();
    // Notes whether the depths still ascend, so the list is sorted only after the hierarchy or the
    // list has changed: depths 0, 2, 1 lead to a sort.
    if (rb->_depth < last) sorted = false;
    last = rb->_depth;
    RigidBody2D::Native& n = *rb->_native;
    if (n.colliderStamp != rb->_syncStamp || n.layer != rb->Owner().layer) {
      n.colliderStamp = rb->_syncStamp;
      n.layer = rb->Owner().layer;
      // A rebuild takes the collider out of ownColliders and appends it again, so the loop runs
      // over a copy.
      _scratchColliders = n.ownColliders;
      for (Collider2D* c : _scratchColliders) SyncCollider(*c);
    }
  }
  if (!sorted) {
    // Parents before children, so that writing a parent's pose never moves a child written earlier.
    std::stable_sort(_bodies.begin(), _bodies.end(),
                     [](const RigidBody2D* a, const RigidBody2D* b) { return a->_depth < b->_depth; });
  }
  // Rebuilding moves a collider to the end of the list: go through a copy.
  _scratchColliders = _looseColliders;
  for (Collider2D* c : _scratchColliders) SyncCollider(*c);
  // Comes last, so that new joints are built against current poses and fixtures.
  BuildPendingJoints();
}

void PhysicsWorld2D::Step(float seconds) {
  SyncTransforms();
  for (ConstantForce2D* f : _forces) f->Apply();
  for (RigidBody2D* rb : _moves) {
    b2Body* b = rb->_native->body;
    // The velocity set below serves this one step. The body's own is put back after the solver, so
    // a move leaves no momentum behind.
    rb->_velocityBeforeMove = {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    rb->_angularVelocityBeforeMove = b->GetAngularVelocity();
    // The speed that covers the distance in one step: 0.1 units in a step of 0.02 seconds needs 5
    // units per second.
    if (rb->_moveTarget) b->SetLinearVelocity((1.0f / seconds) * (ToB2(*rb->_moveTarget) - b->GetPosition()));
    if (rb->_moveAngle) {
      // Box2D's angle keeps counting past full turns, so it is wrapped before it is compared with
      // the target.
      float delta = Mathf::DeltaAngle(Mathf::WrapAngle360(b->GetAngle() * RAD2DEG), *rb->_moveAngle);
      b->SetAngularVelocity(delta * DEG2RAD / seconds);
    }
    b->SetAwake(true);
  }
  _world.Step(seconds, velocityIterations, positionIterations);
  for (RigidBody2D* rb : _moves) {
    b2Body* b = rb->_native->body;
    // Restores only what the move replaced: a body moved without a target angle keeps the spin the
    // solver gave it.
    if (rb->_moveTarget) b->SetLinearVelocity(ToB2(rb->_velocityBeforeMove));
    if (rb->_moveAngle) b->SetAngularVelocity(rb->_angularVelocityBeforeMove);
    rb->_moveTarget.reset();
    rb->_moveAngle.reset();
  }
  // Emptied before the hooks run, so a move queued by a contact hook waits for the next step.
  _moves.clear();
  // Poses are written first, so that contact hooks read the transforms of the finished step.
  WriteTransforms();
  _contacts.StepFinished();
}

void PhysicsWorld2D::WriteTransforms() {
  for (RigidBody2D* rb : _bodies) {
    b2Body* b = rb->_native->body;
    // Static and non-simulated bodies follow their transforms.
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    // A sleeping root is skipped, since no parent can carry it along. A sleeping child is written
    // only when its stamp shows a change in the chain, such as a parent written earlier in this
    // loop.
    if (!b->IsAwake()) {
      // A resting body keeps its place in the world even when a parent body moved.
      if (rb->_depth == 0 || ChainStamp(rb->Owner(), nullptr) == rb->_syncStamp) continue;
    }
    rb->WriteTransform();
  }
}

// ---- queries ------------------------------------------------------------------------------------

void PhysicsWorld2D::SyncOne(Collider2D& c) {
  if (!c._native || !c._native->body) return;
  // The body goes first, because the collider's placement is measured against its pose.
  if (RigidBody2D* rb = c._native->rigidbody.Get()) rb->SyncFromTransform();
  SyncCollider(c);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  SyncTransforms();
  return CollidersAt(point, layerMask);
}

// Does not sync, so callers must have done it; Raycast syncs once and then uses this for its start
// test.
std::vector<Collider2D*> PhysicsWorld2D::CollidersAt(Vec2 point, uint32_t layerMask) {
  PointCallback cb;
  cb.world = this;
  cb.mask = layerMask;
  cb.point = ToB2(point);
  b2AABB box;
  // A tiny box finds the candidates, and the callback then tests the exact point.
  box.lowerBound = cb.point - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = cb.point + b2Vec2(b2_epsilon, b2_epsilon);
  _world.QueryAABB(&cb, box);
  std::vector<std::pair<Collider2D*, float>> withZ;
  for (Collider2D* c : cb.found) withZ.emplace_back(c, c->GetTransform().position().z);
  std::stable_sort(withZ.begin(), withZ.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second < b.second;
    return a.first->_enableSequence > b.first->_enableSequence;
  });
  std::vector<Collider2D*> out;
  for (auto& [c, z] : withZ) out.push_back(c);
  return out;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  SyncTransforms();
  RaycastHit2D hit;
  auto inside = [&](Vec2 normal) {
    std::vector<Collider2D*> at = CollidersAt(origin, layerMask);
    if (at.empty()) return false;
    hit.collider = at.front();
    hit.rigidbody = at.front()->AttachedRigidbody();
    hit.point = origin;
    hit.normal = normal;
    return true;
  };
  float len = direction.Length();
  // The negated comparison treats a NaN distance like zero. Only the origin is tested here,
  // whatever queriesStartInColliders says, and the normal is zero because there is no direction.
  if (len < 1e-6f || !(distance > 0)) {
    inside({0, 0});
    return hit;
  }
  Vec2 dir = direction / len;
  if (queriesStartInColliders && inside(-dir)) return hit;
  // Box2D needs a finite end point, so infinite and oversized distances are both cut to the
  // maximum.
  float length =
      std::isfinite(distance) ? std::min(distance, Physics2D::MAX_RAY_DISTANCE) : Physics2D::MAX_RAY_DISTANCE;
  RayCallback cb;
  cb.world = this;
  cb.mask = layerMask;
  b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
  _world.RayCast(&cb, p1, p2);
  if (!cb.best) return hit;
  float fraction = cb.fraction;
  b2Vec2 point = cb.point, normal = cb.normal;
  // At length 100000, a hit 500 away has fraction 0.005, and a small rounding error in it shifts
  // the point noticeably. The second cast runs only from 499 to 501, where the same error counts
  // for far less.
  if (length > 1000) {
    // A long ray loses precision in its fraction: cast again, only against the hit, over a short span.
    float near = std::max(0.0f, fraction * length - 1);
    b2RayCastInput in;
    in.p1 = p1 + near * ToB2(dir);
    in.p2 = p1 + std::min(length, fraction * length + 1) * ToB2(dir);
    in.maxFraction = 1;
    b2RayCastOutput out;
    // Circles, polygons and single edges have one child, index 0. If the short cast misses, the
    // first result stands.
    if (cb.best->RayCast(&out, in, 0)) {
      point = in.p1 + out.fraction * (in.p2 - in.p1);
      normal = out.normal;
      // Converted back to a share of the whole ray, so that it agrees with the distance.
      fraction = b2Distance(p1, point) / length;
    }
  }
  Collider2D* c = ColliderOf(cb.best);
  hit.collider = c;
  hit.rigidbody = c->AttachedRigidbody();
  hit.point = {point.x, point.y};
  hit.normal = {normal.x, normal.y};
  hit.fraction = fraction;
  hit.distance = b2Distance(p1, point);
  return hit;
}

// ---- debug drawing ------------------------------------------------------------------------------

void PhysicsWorld2D::DrawDebug(const Physics2D::DebugLine& line) {
  auto toWorld = [](const b2Transform& xf, Vec2 p) {
    b2Vec2 w = b2Mul(xf, b2Vec2(p.x, p.y));
    return Vec2{w.x, w.y};
  };
  for (Collider2D* c : _colliders) {
    Collider2D::Native& n = *c->_native;
    if (!n.body) continue;
    b2Transform xf = n.body->GetTransform();
    // The first match wins, so a trigger keeps its colour on any kind of body, and the sleeping
    // grey appears only on dynamic ones.
    Color color = c->IsTrigger()                          ? Color{1, 0.3f, 1}
                  : n.body->GetType() == b2_staticBody    ? Color{0.4f, 1, 0.4f}
                  : n.body->GetType() == b2_kinematicBody ? Color{0.4f, 0.6f, 1}
                  : n.body->IsAwake()                     ? Color{1, 0.9f, 0.3f}
                                                          : Color{0.6f, 0.6f, 0.6f};
    for (const Collider2D::Shape& s : n.bodyShapes) {
      if (s.kind == Collider2D::Shape::Kind::Circle) {
        constexpr int SEGMENTS = 20;
        for (int i = 0; i < SEGMENTS; ++i) {
          float a0 = 2 * PI * static_cast<float>(i) / SEGMENTS, a1 = 2 * PI * static_cast<float>(i + 1) / SEGMENTS;
          line(toWorld(xf, s.center + Vec2{std::cos(a0), std::sin(a0)} * s.radius),
               toWorld(xf, s.center + Vec2{std::cos(a1), std::sin(a1)} * s.radius), color);
        }
        // A spoke shows the turn.
        line(toWorld(xf, s.center), toWorld(xf, s.center + Vec2{s.radius, 0}), color);
        continue;
      }
      size_t count = s.points.size();
      // A polygon closes on itself and an open line does not: four points give four lines or
      // three. CreateFixtures keeps edge shapes only with two or more points, so count - 1 cannot
      // wrap around.
      size_t edges = s.kind == Collider2D::Shape::Kind::Polygon ? count : count - 1;
      for (size_t i = 0; i < edges; ++i) line(toWorld(xf, s.points[i]), toWorld(xf, s.points[(i + 1) % count]), color);
    }
  }
  for (Joint2D* j : _joints) {
    b2Joint* nj = j->_native->joint;
    if (!nj) continue;
    b2Vec2 a = nj->GetAnchorA(), b = nj->GetAnchorB();
    b2Vec2 ca = nj->GetBodyA()->GetPosition(), cb = nj->GetBodyB()->GetPosition();
    Color cyan{0.3f, 0.9f, 1};
    // The ground's position is just the origin, so no line is drawn to it.
    if (nj->GetBodyA() != _ground) line({ca.x, ca.y}, {a.x, a.y}, cyan);
    line({a.x, a.y}, {b.x, b.y}, cyan);
    if (nj->GetBodyB() != _ground) line({b.x, b.y}, {cb.x, cb.y}, cyan);
  }
}

// Stops only the contact hooks. The bodies and joints stay, so components can still remove
// themselves while they are torn down.
void PhysicsWorld2D::Shutdown() { _contacts.Disable(); }

}  // namespace engine
