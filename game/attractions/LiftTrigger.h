// One zone of a lift. START takes the car over and, after the switch has turned, drives it towards the
// platform; STOP on the platform hands the car to the lift; END, once the car has left it, makes every
// lift zone of the level active again and sends a one-way platform home. Each zone fires once until a
// lift's work completes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"
#include "game/attractions/LiftTriggerType.h"

namespace game {

class LiftScript;

class LiftTrigger : public engine::Behaviour {
  DD_TYPE(LiftTrigger)
 public:
  // How long the car waits before the switch turns, and after it before it drives off.
  static constexpr float SWITCH_DELAY = 1;
  static constexpr float DRIVE_DELAY = 2;

  // A lift has finished its work: every lift zone of the level becomes active again.
  static inline engine::Event<> OnLifWorkCompleted;

  void OnWake() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnTriggerEnd(engine::Collider2D& other) override;

  void EnableCollider(bool enable);
  // The zone is armed (its collider is on).
  bool IsArmed() const;

  engine::Ref<LiftScript> liftScript;
  LiftTriggerType liftTriggerType = LiftTriggerType::START;
  engine::Ref<engine::RigidBody2D> carbody;

 private:
  void OnLiftWorkCompleted() { EnableCollider(true); }
  engine::Routine Approach();
  // The engine ends a switched-off zone's contacts at once, which for END would be the car entering,
  // not leaving. END therefore watches the car's collider itself until it is clear of the zone.
  engine::Routine WaitForCarToLeave(engine::Ref<engine::Collider2D> car, engine::Rect zone);
  void CarLeft(engine::Collider2D& car);

  engine::Ref<engine::Collider2D> _collider;
};

}  // namespace game
