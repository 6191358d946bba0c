// Private to engine/physics (it includes Box2D): turns Box2D's fixture contacts into contacts between
// colliders and delivers the contact hooks after each step, safely against hooks that create, destroy,
// enable or disable bodies and colliders. See Collider2D.h for the order and the disabling rule.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Behaviour;
class Collider2D;
class SceneObject;

class ContactTracker2D {
 public:
  // From Box2D's contact listener, during a step or while fixtures are destroyed.
  void Began(b2Contact* contact);
  void Ended(b2Contact* contact);
  // After a step: works out begins, stays and ends and runs their hooks.
  void StepFinished();
  // Ends every contact of the collider now (the disabling rule). The end hooks run at once unless
  // deliver is false (the caller first finishes changing the world, then calls Deliver).
  void EndAll(const Collider2D& collider, bool deliver = true);
  // Runs the queued hooks, unless a delivery is already running further up (it picks them up).
  void Deliver();
  // Delivers what is still queued about the collider while it exists (it is being destroyed).
  void FlushFor(const Collider2D& collider);
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  // No more hooks (the runtime is shutting down).
  void Disable() { _enabled = false; }

 private:
  struct Target {
    Ref<Behaviour> behaviour;
    bool sideA = true;
  };
  struct Pair {
    Ref<Collider2D> a, b;  // a has the lower object index
    int count = 0;         // touching fixture pairs
    bool reported = false;
    bool touched = false;  // touched since the last delivery, even if only briefly
    bool changed = false;
    bool trigger = false;
    Vec2 relativeVelocity;                 // of a relative to b, at the begin
    std::vector<ContactPoint2D> contacts;  // normals from a towards b
    std::vector<Target> targets;           // the behaviours the hooks go to, while the signature holds
    uint64_t targetsSignature = 0;
  };
  enum class Kind { TriggerBegin, TriggerStay, TriggerEnd, CollisionBegin, CollisionEnd };
  struct Event {
    Kind kind;
    uint64_t key = 0;
    Ref<Collider2D> a, b;
    Ref<RigidBody2D> bodyA, bodyB;
    Ref<SceneObject> bodyObjectA, bodyObjectB;
    Vec2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
    std::vector<Target> targets;
    uint64_t targetsSignature = 0;
    size_t next = 0;
    bool started = false;
    bool done = false;
  };

  static uint64_t Key(const Collider2D& a, const Collider2D& b);
  Pair* Find(uint64_t key);
  Event MakeEvent(Kind kind, uint64_t key, const Pair& pair) const;
  // Sets every field of e for a new event (its lists keep their storage).
  void FillEvent(Event& e, Kind kind, uint64_t key, const Pair& pair) const;
  // A new event at the end of queue, in the place of a delivered one where there is one.
  Event& Push(std::list<Event>& queue);
  static uint64_t Signature(Collider2D* a, SceneObject* bodyA, Collider2D* b, SceneObject* bodyB,
                            SceneObject* (&objects)[4]);
  // The pair's hooks would reach no behaviour (known from the last time they were looked for).
  static bool NobodyListens(const Pair& p);
  void ResolveTargets(Event& e, Pair* pair);
  // Queues the pair's event unless it reaches no behaviour.
  void Queue(Kind kind, uint64_t key, Pair& pair);
  void DeliverEvent(Event& event);
  void Call(const Event& event, const Target& target);
  void CancelQueued(uint64_t key, bool& beginWasPending);

  std::unordered_map<uint64_t, Pair> _pairs;
  std::vector<uint64_t> _changed;       // pairs whose touching changed since the last delivery, in order
  std::vector<uint64_t> _liveTriggers;  // reported trigger pairs in the order they began
  std::vector<uint64_t> _changedNow;
  std::vector<Event> _begins, _ends;
  // Lists, so that an event stays where it is while its hooks queue more; delivered events go to the
  // spare ones, so the stays of every step take no new storage.
  std::list<Event> _queue;
  std::list<Event> _urgent;  // ends caused by hooks: delivered before the rest of the queue
  std::list<Event> _spareEvents;
  Event* _current = nullptr;
  int _depth = 0;
  bool _enabled = true;
};

}  // namespace engine
