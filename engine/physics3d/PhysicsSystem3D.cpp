/*
 * Keeps the list of 3D box colliders and, after each physics step, tests the pairs that include a
 * trigger and tells both objects about overlaps that are new. Add and Remove maintain the list,
 * and OnPhysicsStep rebuilds the set of touching pairs, compares it with the previous one and
 * passes the new pairs to Report. Contacts are stored as id pairs while colliders are held through
 * Ref handles, so callbacks may destroy or disable boxes during the reporting.
 */
#include "engine/physics3d/PhysicsSystem3D.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/ITriggerHandler3D.h"

namespace engine {

PhysicsSystem3D& PhysicsSystem3D::Get() { return Runtime::Get().System<PhysicsSystem3D>(); }

uint64_t PhysicsSystem3D::KeyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

// Puts the smaller key first, so a pair has one key whichever way round it is passed: keys 9 and 4
// give {4, 9} both ways.
PhysicsSystem3D::Key PhysicsSystem3D::PairKey(const BoxCollider3D& a, const BoxCollider3D& b) {
  uint64_t ka = KeyOf(a.Id()), kb = KeyOf(b.Id());
  return ka < kb ? Key{ka, kb} : Key{kb, ka};
}

void PhysicsSystem3D::Add(BoxCollider3D& collider) {
  for (auto& c : _colliders)
    if (c.Get() == &collider) return;
  _colliders.emplace_back(&collider);
}

void PhysicsSystem3D::Remove(BoxCollider3D& collider) {
  uint64_t key = KeyOf(collider.Id());
  // Dropping the contacts here lets a box that is added again while still overlapping report a new
  // begin.
  std::erase_if(_touching, [key](const Key& k) { return k.first == key || k.second == key; });
  std::erase_if(_colliders, [&collider](const Ref<BoxCollider3D>& c) { return !c || c.Get() == &collider; });
}

bool PhysicsSystem3D::IsTouching(const BoxCollider3D& a, const BoxCollider3D& b) const {
  return _touching.count(PairKey(a, b)) > 0;
}

void PhysicsSystem3D::Report(BoxCollider3D& self, BoxCollider3D& other) {
  // Handlers may destroy or disable either side; the handles tell.
  Ref<BoxCollider3D> otherRef(&other);
  Ref<BoxCollider3D> selfRef(&self);
  auto live = [](const Ref<BoxCollider3D>& c) { return c && c->IsActiveAndEnabled(); };
  if (!live(selfRef) || !live(otherRef)) return;
  std::vector<Ref<Behaviour>> handlers;
  for (Behaviour* b : self.Owner().GetComponents<Behaviour>())
    if (dynamic_cast<ITriggerHandler3D*>(b)) handlers.emplace_back(b);
  for (auto& h : handlers) {
    if (!h || !h->IsActiveAndEnabled() || !live(selfRef) || !live(otherRef)) continue;
    dynamic_cast<ITriggerHandler3D*>(h.Get())->OnTriggerBegin3D(*otherRef);
  }
}

void PhysicsSystem3D::OnPhysicsStep(float) {
  std::erase_if(_colliders, [](const Ref<BoxCollider3D>& c) { return !c; });
  // The pairs found this step, then the begins: handlers see a settled list.
  std::vector<std::pair<Ref<BoxCollider3D>, Ref<BoxCollider3D>>> begun;
  std::set<Key> touching;
  for (size_t i = 0; i < _colliders.size(); ++i) {
    for (size_t j = i + 1; j < _colliders.size(); ++j) {
      BoxCollider3D& a = *_colliders[i];
      BoxCollider3D& b = *_colliders[j];
      if (!a.isTrigger && !b.isTrigger) continue;
      if (&a.Owner() == &b.Owner() || !a.Overlaps(b)) continue;
      Key key = PairKey(a, b);
      touching.insert(key);
      if (!_touching.count(key)) begun.emplace_back(&a, &b);
    }
  }
  // Replaced before any handler runs, so IsTouching already answers for this step inside a
  // callback, and a Remove made by a handler edits the new set.
  _touching = std::move(touching);
  for (auto& [a, b] : begun) {
    if (a && b) Report(*a, *b);
    if (a && b) Report(*b, *a);
  }
}

}  // namespace engine
