/*
 * Turns the physics engine's contact callbacks into begin, stay and end hooks on behaviours. Began
 * and Ended only count touching fixtures per pair of colliders during a step; StepFinished
 * compares those counts with what was last reported and queues events, and Deliver works the queue
 * off. EndAll ends one collider's contacts outside that order through a second, urgent queue that
 * goes first, and FlushFor brings forward the events of one collider. Hooks may call back in here,
 * so events sit in list nodes whose addresses do not change while they are being delivered.
 */
#include "engine/physics/ContactTracker2D.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace

// Gives the same key for both orders by putting the smaller index in the upper half: 7 with 3 and
// 3 with 7 both give (3 << 32) | 7.
uint64_t ContactTracker2D::Key(const Collider2D& a, const Collider2D& b) {
  uint64_t ia = a.Id().index, ib = b.Id().index;
  return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

ContactTracker2D::Pair* ContactTracker2D::Find(uint64_t key) {
  auto it = _pairs.find(key);
  return it == _pairs.end() ? nullptr : &it->second;
}

void ContactTracker2D::Began(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  uint64_t key = Key(*ca, *cb);
  Pair& p = _pairs[key];
  // Side a is the collider with the smaller index, as in Key, whichever fixture the engine names
  // first.
  bool flipped = ca->Id().index > cb->Id().index;
  if (!p.a.IsSet()) {
    p.a = flipped ? cb : ca;
    p.b = flipped ? ca : cb;
    p.trigger = ca->IsTrigger() || cb->IsTrigger();
  }
  // Colliders may have several fixtures, so a pair touches until its count is back to 0.
  ++p.count;
  p.touched = true;
  if (!p.changed) {
    p.changed = true;
    _changed.push_back(key);
  }
  if (p.count != 1 || p.reported) return;

  // First touch: keep what the collision hooks report, in a-to-b terms.
  b2Body* bodyA = contact->GetFixtureA()->GetBody();
  b2Body* bodyB = contact->GetFixtureB()->GetBody();
  p.contacts.clear();
  b2Vec2 at = bodyA->GetWorldCenter();
  if (!p.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    // The engine's normal points from fixture A to fixture B; turning it when flipped makes it
    // point from a to b.
    b2Vec2 normal = flipped ? -wm.normal : wm.normal;
    b2Vec2 sum(0, 0);
    for (int i = 0; i < n; ++i) {
      p.contacts.push_back({{wm.points[i].x, wm.points[i].y}, {normal.x, normal.y}, wm.separations[i]});
      sum += wm.points[i];
    }
    if (n > 0) at = (1.0f / static_cast<float>(n)) * sum;
  }
  // Taken at the mean contact point, or at body A's centre of mass when there is none, so that
  // spin counts too. If A moves at (5, 0) and B rests, rel is (5, 0), and (-5, 0) when A is side
  // b.
  b2Vec2 rel = bodyA->GetLinearVelocityFromWorldPoint(at) - bodyB->GetLinearVelocityFromWorldPoint(at);
  if (flipped) rel = -rel;
  p.relativeVelocity = {rel.x, rel.y};
}

void ContactTracker2D::Ended(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  uint64_t key = Key(*ca, *cb);
  Pair* p = Find(key);
  if (!p || p->count == 0) return;
  --p->count;
  if (!p->changed) {
    p->changed = true;
    _changed.push_back(key);
  }
}

ContactTracker2D::Event ContactTracker2D::MakeEvent(Kind kind, uint64_t key, const Pair& pair) const {
  Event e;
  FillEvent(e, kind, key, pair);
  return e;
}

// Events are recycled, so every field is set anew. The bodies are noted now because a collider may
// be gone by the time the hooks run; a signature of 0 means that the targets are still to be
// found.
void ContactTracker2D::FillEvent(Event& e, Kind kind, uint64_t key, const Pair& pair) const {
  e.kind = kind;
  e.key = key;
  e.a = pair.a;
  e.b = pair.b;
  e.bodyA = e.bodyB = nullptr;
  e.bodyObjectA = e.bodyObjectB = nullptr;
  if (Collider2D* a = pair.a.Get()) {
    e.bodyA = a->AttachedRigidbody();
    if (e.bodyA) e.bodyObjectA = &e.bodyA->Owner();
  }
  if (Collider2D* b = pair.b.Get()) {
    e.bodyB = b->AttachedRigidbody();
    if (e.bodyB) e.bodyObjectB = &e.bodyB->Owner();
  }
  e.relativeVelocity = {};
  e.contacts.clear();
  if (kind == Kind::CollisionBegin) {
    e.relativeVelocity = pair.relativeVelocity;
    e.contacts = pair.contacts;
  }
  e.targets.clear();
  e.targetsSignature = 0;
  e.next = 0;
  e.started = false;
  e.done = false;
}

// Splicing moves a used node over without allocating and without changing any event's address. The
// event may still hold old contents, which the caller must overwrite.
ContactTracker2D::Event& ContactTracker2D::Push(std::list<Event>& queue) {
  if (_spareEvents.empty()) return queue.emplace_back();
  queue.splice(queue.end(), _spareEvents, _spareEvents.begin());
  return queue.back();
}

void ContactTracker2D::StepFinished() {
  // Member scratch lists keep their capacity from step to step.
  std::vector<Event>& begins = _begins;
  std::vector<Event>& ends = _ends;
  begins.clear();
  ends.clear();
  _changedNow.swap(_changed);
  _changed.clear();
  for (uint64_t key : _changedNow) {
    Pair* p = Find(key);
    if (!p) continue;
    p->changed = false;
    Kind begin = p->trigger ? Kind::TriggerBegin : Kind::CollisionBegin;
    Kind end = p->trigger ? Kind::TriggerEnd : Kind::CollisionEnd;
    auto add = [&](std::vector<Event>& list, Kind kind) {
      list.push_back(MakeEvent(kind, key, *p));
      ResolveTargets(list.back(), p);
      if (list.back().targets.empty()) list.pop_back();
    };
    // A reported pair that still has contacts fits none of the cases: let go and touched again
    // within the step, it simply carries on.
    if (!p->reported && p->count > 0) {
      p->reported = true;
      add(begins, begin);
      if (p->trigger) _liveTriggers.push_back(key);
    } else if (!p->reported && p->touched) {
      // Touched and let go within one step: the hooks still hear of it.
      add(begins, begin);
      add(ends, end);
    } else if (p->reported && p->count == 0) {
      add(ends, end);
      if (p->trigger) std::erase(_liveTriggers, key);
      p->reported = false;
    }
    p->touched = false;
    if (!p->reported && p->count == 0) _pairs.erase(key);
  }
  _changedNow.clear();
  // With _enabled false the pairs are still kept up to date; only the events are dropped.
  if (!_enabled) return;
  for (auto& e : begins) Push(_queue) = std::move(e);
  // A trigger pair begun in this step is already in the list and one that ended is out, so three
  // steps of touching give three stays.
  for (uint64_t key : _liveTriggers) {
    Pair* p = Find(key);
    if (p && !NobodyListens(*p)) Queue(Kind::TriggerStay, key, *p);
  }
  for (auto& e : ends) Push(_queue) = std::move(e);
  Deliver();
}

// Events are marked done, not erased, because loops further up may be standing on their nodes. One
// that has started is left to reach its remaining hooks.
void ContactTracker2D::CancelQueued(uint64_t key, bool& beginWasPending) {
  beginWasPending = false;
  for (auto* q : {&_queue, &_urgent}) {
    for (Event& e : *q) {
      if (e.key != key || e.started || e.done) continue;
      if (e.kind == Kind::TriggerBegin || e.kind == Kind::CollisionBegin) beginWasPending = true;
      e.done = true;
    }
  }
}

void ContactTracker2D::EndAll(const Collider2D& collider, bool deliver) {
  ObjectId id = collider.Id();
  std::vector<uint64_t> keys;
  for (auto& [key, p] : _pairs)
    if (p.a.Id() == id || p.b.Id() == id) keys.push_back(key);
  std::sort(keys.begin(), keys.end(), [&](uint64_t x, uint64_t y) {
    // In the order the contacts began, so the hooks hear of them in a stable order.
    auto ix = std::find(_liveTriggers.begin(), _liveTriggers.end(), x);
    auto iy = std::find(_liveTriggers.begin(), _liveTriggers.end(), y);
    return ix < iy;
  });
  for (uint64_t key : keys) {
    // The pair is gone before its end hooks run, so IsTouching is already false inside them.
    Pair p = std::move(_pairs[key]);
    _pairs.erase(key);
    std::erase(_liveTriggers, key);
    if (!p.reported || !_enabled) continue;
    bool beginPending = false;
    CancelQueued(key, beginPending);
    // Nobody heard of the begin yet: nobody needs to hear of the end.
    if (beginPending) continue;
    FillEvent(Push(_urgent), p.trigger ? Kind::TriggerEnd : Kind::CollisionEnd, key, p);
  }
  if (deliver) Deliver();
}

void ContactTracker2D::FlushFor(const Collider2D& collider) {
  if (_depth == 0) return;
  // The event under way goes first, so its other hooks hear the begin before any end that follows.
  if (_current && !_current->done) DeliverEvent(*_current);
  ObjectId id = collider.Id();
  for (auto* q : {&_urgent, &_queue}) {
    // Events the hooks queue meanwhile join at the end and are visited too.
    for (Event& e : *q)
      if (!e.done && (e.a.Id() == id || e.b.Id() == id)) DeliverEvent(e);
  }
}

bool ContactTracker2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
  auto it = _pairs.find(Key(a, b));
  return it != _pairs.end() && it->second.reported;
}

void ContactTracker2D::Deliver() {
  // Hooks that end contacts queue the ends; the outermost delivery picks them up.
  if (_depth > 0) return;
  ++_depth;
  while (true) {
    // Chosen anew each round, so ends queued by a hook come before the rest of the step's events.
    std::list<Event>* q = !_urgent.empty() ? &_urgent : !_queue.empty() ? &_queue : nullptr;
    if (!q) break;
    Event& e = q->front();
    Event* outer = _current;
    _current = &e;
    if (!e.done) DeliverEvent(e);
    _current = outer;
    _spareEvents.splice(_spareEvents.begin(), *q, q->begin());
  }
  --_depth;
}

// The objects whose behaviours hear of a contact: both colliders' objects and, where different, their
// bodies' objects; and a hash of their components, which tells when that list must be made again.
uint64_t ContactTracker2D::Signature(Collider2D* a, SceneObject* bodyA, Collider2D* b, SceneObject* bodyB,
                                     SceneObject* (&objects)[4]) {
  // An object that carries both the collider and its body is listed once, so its hooks run once.
  objects[0] = a ? &a->Owner() : nullptr;
  objects[1] = bodyA != objects[0] ? bodyA : nullptr;
  objects[2] = b ? &b->Owner() : nullptr;
  objects[3] = bodyB != objects[2] ? bodyB : nullptr;
  uint64_t signature = 1469598103934665603ull;
  for (SceneObject* o : objects) {
    signature = (signature ^ reinterpret_cast<uintptr_t>(o)) * 1099511628211ull;
    if (o)
      for (auto& c : o->Components()) signature = (signature ^ reinterpret_cast<uintptr_t>(c.get())) * 1099511628211ull;
  }
  return signature;
}

// Answers yes only from a kept empty list whose signature still fits; a behaviour added since
// changes the signature and gives false, so the list is made again.
bool ContactTracker2D::NobodyListens(const Pair& p) {
  if (p.targetsSignature == 0 || !p.targets.empty()) return false;
  Collider2D* a = p.a.Get();
  Collider2D* b = p.b.Get();
  RigidBody2D* ra = a ? a->AttachedRigidbody() : nullptr;
  RigidBody2D* rb = b ? b->AttachedRigidbody() : nullptr;
  SceneObject* objects[4];
  return Signature(a, ra ? &ra->Owner() : nullptr, b, rb ? &rb->Owner() : nullptr, objects) == p.targetsSignature;
}

void ContactTracker2D::ResolveTargets(Event& e, Pair* pair) {
  // Stays repeat every step: the pair keeps its list of behaviours while the objects' components are the
  // same ones (finding behaviours among the components is the costly part).
  SceneObject* objects[4];
  uint64_t signature = Signature(e.a.Get(), e.bodyObjectA.Get(), e.b.Get(), e.bodyObjectB.Get(), objects);
  if (e.targetsSignature == signature && e.targetsSignature != 0) return;
  e.targetsSignature = signature;
  if (pair && pair->targetsSignature == signature) {
    e.targets = pair->targets;
    return;
  }
  e.targets.clear();
  // Places 0 and 1 belong to side a. Whether a behaviour is enabled is not part of the signature,
  // so Call checks that.
  for (int i = 0; i < 4; ++i)
    if (objects[i])
      for (Behaviour* beh : objects[i]->GetComponents<Behaviour>()) e.targets.push_back({Ref<Behaviour>(beh), i < 2});
  if (pair) {
    pair->targets = e.targets;
    pair->targetsSignature = signature;
  }
}

void ContactTracker2D::Queue(Kind kind, uint64_t key, Pair& pair) {
  Event& e = Push(_queue);
  FillEvent(e, kind, key, pair);
  // Contacts between objects without behaviours (most of them) cost no more than this.
  ResolveTargets(e, &pair);
  if (e.targets.empty()) _spareEvents.splice(_spareEvents.begin(), _queue, std::prev(_queue.end()));
}

void ContactTracker2D::DeliverEvent(Event& e) {
  if (!e.started) {
    e.started = true;
    Pair* pair = Find(e.key);
    if (e.kind == Kind::TriggerStay && (!pair || !pair->reported)) {
      e.done = true;
      return;
    }
    // Components may have changed since queuing, so the list is checked once more; from here it
    // stays fixed.
    ResolveTargets(e, pair);
  }
  // Re-entrant: a nested delivery of the same event carries on from where this one is.
  while (e.next < e.targets.size()) {
    // next moves on before the call. With three targets, a first hook that calls FlushFor has
    // targets 1 and 2 served inside it, and the outer loop then finds next at 3 and stops.
    Target t = e.targets[e.next++];
    Call(e, t);
  }
  e.done = true;
}

void ContactTracker2D::Call(const Event& e, const Target& t) {
  Behaviour* b = t.behaviour.Get();
  // Checked at each call, since an earlier hook may have disabled or destroyed the behaviour.
  if (!b || !b->IsActiveAndEnabled()) return;
  Collider2D* self = (t.sideA ? e.a : e.b).Get();
  Collider2D* other = (t.sideA ? e.b : e.a).Get();
  if (!other) return;
  switch (e.kind) {
    case Kind::TriggerBegin: Runtime::Guard(*b, "OnTriggerBegin", [&] { b->OnTriggerBegin(*other); }); break;
    case Kind::TriggerStay: Runtime::Guard(*b, "OnTriggerStay", [&] { b->OnTriggerStay(*other); }); break;
    case Kind::TriggerEnd: Runtime::Guard(*b, "OnTriggerEnd", [&] { b->OnTriggerEnd(*other); }); break;
    case Kind::CollisionBegin:
    case Kind::CollisionEnd: {
      Collision2D c;
      c.collider = other;
      c.otherCollider = self;
      c.rigidbody = t.sideA ? e.bodyB : e.bodyA;
      c.otherRigidbody = t.sideA ? e.bodyA : e.bodyB;
      // Stored as a relative to b: (5, 0) reaches side a unchanged and side b as (-5, 0).
      c.relativeVelocity = t.sideA ? e.relativeVelocity : -e.relativeVelocity;
      c.contacts = e.contacts;
      // Stored normals point from a to b; each side sees them pointing at itself.
      if (t.sideA)
        for (auto& p : c.contacts) p.normal = -p.normal;
      if (e.kind == Kind::CollisionBegin) {
        Runtime::Guard(*b, "OnCollisionBegin", [&] { b->OnCollisionBegin(c); });
      } else {
        Runtime::Guard(*b, "OnCollisionEnd", [&] { b->OnCollisionEnd(c); });
      }
      break;
    }
  }
}

}  // namespace engine
