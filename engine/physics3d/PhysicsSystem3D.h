// The 3D trigger contacts: after every physics step (and after the 2D contact hooks) each enabled 3D
// trigger box is tested against every other enabled 3D box. A pair that has begun to overlap is
// reported once to the ITriggerHandler3D behaviours of both objects; it is forgotten when the boxes part
// or either is disabled, so a later overlap reports again.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class BoxCollider3D;

class PhysicsSystem3D final : public EngineSystem {
 public:
  static PhysicsSystem3D& Get();

  // After the 2D world and its hooks.
  int Order() const override { return 110; }
  void OnPhysicsStep(float stepSeconds) override;

  void Add(BoxCollider3D& collider);
  void Remove(BoxCollider3D& collider);
  // The pair is overlapping as last reported.
  bool IsTouching(const BoxCollider3D& a, const BoxCollider3D& b) const;

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  static uint64_t KeyOf(ObjectId id);
  static Key PairKey(const BoxCollider3D& a, const BoxCollider3D& b);
  static void Report(BoxCollider3D& self, BoxCollider3D& other);

  std::vector<Ref<BoxCollider3D>> _colliders;
  std::set<Key> _touching;
};

}  // namespace engine
