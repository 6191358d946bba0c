// A roller coaster's settings and its two sequences: at START the car gets the coaster force, coaster
// suspensions and gas and rides by itself; at END its force and suspensions are put back, the pedals
// let go and the drive goes on.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/physics/ConstantForce2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "game/attractions/CarOriginalInfoHolder.h"
#include "game/attractions/RollerTriggerType.h"
#include "game/scenes/CarData.h"

namespace game {

class CarColliderInfoHolder;

class RollerCoasterScript : public engine::Behaviour {
  DD_TYPE(RollerCoasterScript)
 public:
  // The pauses inside the start and end sequences.
  static constexpr float STEP_DELAY = 0.1f;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  // A ride cut short (the level left or played again while the car is on the track) puts the car back
  // as it was: the car outlives the level and would keep the coaster's force and springs.
  void OnDestroyed() override;

  const CarOriginalInfoHolder& OriginalInfo() const { return *_carOriginalInfoHolder; }

  engine::Ref<engine::Renderer> firstRollerRenderer;
  engine::Ref<engine::Renderer> secondRollerRenderer;
  int lowerRendOrder = 0;
  int UpperRendOrder = 0;
  float wheelFrequencyForRoller = 2;
  // Played as the ride starts.
  std::string startSound;

  engine::Ref<engine::RigidBody2D> _carBody;
  engine::Ref<CarColliderInfoHolder> carColliderInfoHolder;
  engine::Ref<engine::ConstantForce2D> _carConstantForce;
  std::shared_ptr<CarData> _currCarData;
  engine::Ref<engine::WheelJoint2D> _frontWheel;
  engine::Ref<engine::WheelJoint2D> _backWheel;

 private:
  void OnTriggerHit(RollerTriggerType type, CarColliderInfoHolder* holder);
  engine::Routine StartSequence(engine::Ref<CarColliderInfoHolder> holder);
  engine::Routine EndSequence();
  void RestoreCar();

  std::unique_ptr<CarOriginalInfoHolder> _carOriginalInfoHolder;
  bool _riding = false;  // the car carries the coaster's force and springs
};

}  // namespace game
