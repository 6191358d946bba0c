// One zone of a roller coaster. Entering it tells the coaster and every other zone, switches track
// colliders on and off (so the car can run into a loop and out of it again), and arms exactly the
// zones that follow it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/TypeRegistry.h"
#include "game/attractions/RollerTriggerType.h"

namespace game {

class CarColliderInfoHolder;

class RollerTrigger : public engine::Behaviour {
  DD_TYPE(RollerTrigger)
 public:
  // The car entered a zone of this type.
  static inline engine::Event<RollerTriggerType, CarColliderInfoHolder*> OnRollerCosterTriggerHit;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTriggerBegin(engine::Collider2D& other) override;

  // The zone is armed (its collider is on).
  bool IsArmed() const { return _coll && _coll->IsEnabled(); }

  RollerTriggerType rollerTriggerType = RollerTriggerType::START;
  std::vector<engine::Ref<engine::Collider2D>> onColliderList;
  std::vector<engine::Ref<engine::Collider2D>> offColliderList;
  // Entering a zone of this type arms this one.
  RollerTriggerType nextOnTrigger = RollerTriggerType::START;

 private:
  void OnTriggerHit(RollerTriggerType type, CarColliderInfoHolder* holder);

  engine::Ref<engine::Collider2D> _coll;
};

}  // namespace game
