// The moving platform of a lift: once the car is on it, brakes it, takes it along to the target and
// lets it go there, or (a two-way lift) brings it back home first. The platform's moves advance in
// physics steps, so the car standing on it is carried in the same step. A car that is not on the platform
// when the move would start (it went past the end or rolled back off) is not dragged along beside it:
// the lift lets it go and waits for it again.
#pragma once

#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class SwitchScript;

class LiftScript : public engine::Behaviour {
  DD_TYPE(LiftScript)
 public:
  // From the car stopping on the platform to the brake, and from the brake to the move.
  static constexpr float BRAKE_DELAY = 0.1f;
  static constexpr float SETTLE_DELAY = 2;
  // How long a two-way lift waits at its target before it goes back.
  static constexpr float RETURN_DELAY = 2;
  // Half a car's length: a car whose body is that far past an end of the platform still has a wheel on it.
  static constexpr float HALF_CAR = 1.8f;

  void OnWake() override;

  // The STOP zone hands over the car body; the lift brakes it, takes it on and moves.
  void StartLiftWork(engine::RigidBody2D* carbody);
  engine::Routine CarRoutine();
  void StartLiftMove(engine::Vec3 target);
  void MoveLiftToInitialPos();
  // Makes the car's root a child of parent (world placement kept); nullptr makes it a root again.
  void ParentCar(engine::Transform* parent);

  engine::Vec3 LiftStartPos() const { return _liftStartpos; }
  // The STOP zone has handed the car over and the lift has not let it go yet.
  bool HasTheCar() const { return _hasTheCar; }

  bool IsMoving() const { return _move.IsActive(); }

  engine::Ref<SwitchScript> switchScript;
  bool isBidirectionLift = false;
  engine::Vec3 targetpos;
  float moveDuration = 3;
  engine::Ease easeType = engine::Ease::Linear;
  bool mIsBidirectionalmonment = false;
  engine::Ref<engine::RigidBody2D> carbody;
  // The hum played while the platform moves; optional.
  engine::Ref<engine::AudioSource> moveSound;

 private:
  void OnMoveCompleted();
  bool CarIsOnPlatform() const;
  void LetTheCarGo();
  engine::Routine ReturnRoutine();
  void Hum(bool on);

  engine::Vec3 _liftStartpos;
  engine::Tween _move;
  bool _hasTheCar = false;
};

}  // namespace game
