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
  bool flipped = ca->Id().index > cb->Id().index;
  if (!p.a.IsSet()) {
    p.a = flipped ? cb : ca;
    p.b = flipped ? ca : cb;
    p.trigger = ca->IsTrigger() || cb->IsTrigger();
  }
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
    b2Vec2 normal = flipped ? -wm.normal : wm.normal;
    b2Vec2 sum(0, 0);
    for (int i = 0; i < n; ++i) {
      p.contacts.push_back({{wm.points[i].x, wm.points[i].y}, {normal.x, normal.y}, wm.separations[i]});
      sum += wm.points[i];
    }
    if (n > 0) at = (1.0f / static_cast<float>(n)) * sum;
  }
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
  e.kind = kind;
  e.key = key;
  e.a = pair.a;
  e.b = pair.b;
  if (Collider2D* a = pair.a.Get()) {
    e.bodyA = a->AttachedRigidbody();
    if (e.bodyA) e.bodyObjectA = &e.bodyA->Owner();
  }
  if (Collider2D* b = pair.b.Get()) {
    e.bodyB = b->AttachedRigidbody();
    if (e.bodyB) e.bodyObjectB = &e.bodyB->Owner();
  }
  if (kind == Kind::CollisionBegin) {
    e.relativeVelocity = pair.relativeVelocity;
    e.contacts = pair.contacts;
  }
  return e;
}

void ContactTracker2D::StepFinished() {
  std::vector<Event> begins, ends;
  std::vector<uint64_t> changed = std::move(_changed);
  _changed.clear();
  for (uint64_t key : changed) {
    Pair* p = Find(key);
    if (!p) continue;
    p->changed = false;
    Kind begin = p->trigger ? Kind::TriggerBegin : Kind::CollisionBegin;
    Kind end = p->trigger ? Kind::TriggerEnd : Kind::CollisionEnd;
    if (!p->reported && p->count > 0) {
      p->reported = true;
      begins.push_back(MakeEvent(begin, key, *p));
      _live.push_back(key);
    } else if (!p->reported && p->touched) {
      // Touched and let go within one step: the hooks still hear of it.
      begins.push_back(MakeEvent(begin, key, *p));
      ends.push_back(MakeEvent(end, key, *p));
    } else if (p->reported && p->count == 0) {
      ends.push_back(MakeEvent(end, key, *p));
      std::erase(_live, key);
      p->reported = false;
    }
    p->touched = false;
    if (!p->reported && p->count == 0) _pairs.erase(key);
  }
  if (!_enabled) return;
  for (auto& e : begins) _queue.push_back(std::move(e));
  for (uint64_t key : _live) {
    Pair* p = Find(key);
    if (p && p->trigger) _queue.push_back(MakeEvent(Kind::TriggerStay, key, *p));
  }
  for (auto& e : ends) _queue.push_back(std::move(e));
  Deliver();
}

void ContactTracker2D::CancelQueued(uint64_t key, bool& beginWasPending) {
  beginWasPending = false;
  for (auto* q : {&_queue, &_urgent}) {
    for (size_t i = 0; i < q->size(); ++i) {
      Event& e = (*q)[i];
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
    auto ix = std::find(_live.begin(), _live.end(), x), iy = std::find(_live.begin(), _live.end(), y);
    return ix < iy;
  });
  for (uint64_t key : keys) {
    Pair p = std::move(_pairs[key]);
    _pairs.erase(key);
    std::erase(_live, key);
    if (!p.reported || !_enabled) continue;
    bool beginPending = false;
    CancelQueued(key, beginPending);
    // Nobody heard of the begin yet: nobody needs to hear of the end.
    if (beginPending) continue;
    _urgent.push_back(MakeEvent(p.trigger ? Kind::TriggerEnd : Kind::CollisionEnd, key, p));
  }
  if (deliver) Deliver();
}

void ContactTracker2D::FlushFor(const Collider2D& collider) {
  if (_depth == 0) return;
  if (_current && !_current->done) DeliverEvent(*_current);
  ObjectId id = collider.Id();
  for (auto* q : {&_urgent, &_queue}) {
    for (size_t i = 0; i < q->size(); ++i) {
      Event& e = (*q)[i];
      if (!e.done && (e.a.Id() == id || e.b.Id() == id)) DeliverEvent(e);
    }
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
    std::deque<Event>* q = !_urgent.empty() ? &_urgent : !_queue.empty() ? &_queue : nullptr;
    if (!q) break;
    Event& e = q->front();
    Event* outer = _current;
    _current = &e;
    if (!e.done) DeliverEvent(e);
    _current = outer;
    q->pop_front();
  }
  --_depth;
}

void ContactTracker2D::DeliverEvent(Event& e) {
  if (!e.started) {
    e.started = true;
    if (e.kind == Kind::TriggerStay) {
      Pair* p = Find(e.key);
      if (!p || !p->reported) {
        e.done = true;
        return;
      }
    }
    auto add = [&](SceneObject* o, bool sideA) {
      if (!o) return;
      for (Behaviour* b : o->GetComponents<Behaviour>()) e.targets.push_back({Ref<Behaviour>(b), sideA});
    };
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    SceneObject* oa = a ? &a->Owner() : nullptr;
    SceneObject* ob = b ? &b->Owner() : nullptr;
    add(oa, true);
    if (e.bodyObjectA.Get() != oa) add(e.bodyObjectA.Get(), true);
    add(ob, false);
    if (e.bodyObjectB.Get() != ob) add(e.bodyObjectB.Get(), false);
  }
  // Re-entrant: a nested delivery of the same event carries on from where this one is.
  while (e.next < e.targets.size()) {
    Target t = e.targets[e.next++];
    Call(e, t);
  }
  e.done = true;
}

void ContactTracker2D::Call(const Event& e, const Target& t) {
  Behaviour* b = t.behaviour.Get();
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
