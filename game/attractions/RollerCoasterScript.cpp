/*
 * Reacts to the zone events of RollerTrigger by running one of two timed sequences on the car.
 * StartSequence keeps references to the car's force and wheel joints, saves their settings in the
 * info holder and overwrites them; EndSequence puts them back through RestoreCar and returns
 * control. The saved flag tells whether there is anything to restore, while _riding tells whether
 * the car still carries the changes, which OnDestroyed checks.
 */
#include "game/attractions/RollerCoasterScript.h"

#include "game/attractions/RollerTrigger.h"
#include "game/core/AudioSystem.h"
#include "game/driving/Car.h"
#include "game/driving/CarColliderInfoHolder.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(RollerCoasterScript)
void RollerCoasterScript::Describe(engine::TypeBuilder<RollerCoasterScript>& t) {
  t.Field("firstRollerRenderer", &RollerCoasterScript::firstRollerRenderer)
      .Field("secondRollerRenderer", &RollerCoasterScript::secondRollerRenderer)
      .Field("lowerRendOrder", &RollerCoasterScript::lowerRendOrder)
      .Field("UpperRendOrder", &RollerCoasterScript::UpperRendOrder)
      .Field("wheelFrequencyForRoller", &RollerCoasterScript::wheelFrequencyForRoller)
      .Field("startSound", &RollerCoasterScript::startSound);
}

void RollerCoasterScript::OnWake() {
  _carOriginalInfoHolder = std::make_unique<CarOriginalInfoHolder>();
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || startSound.empty()) return;
  engine::Ref<RollerCoasterScript> self(this);
  // The key handed to the callback replaces startSound and is what PlayOneShot gets later. The
  // reference is tested first because the coaster may be gone when the clip arrives.
  audio->LoadAudioClip(startSound, [self](const std::string& key) {
    if (self) self->startSound = key;
  });
}

void RollerCoasterScript::OnEnabled() {
  // The event is static and shared by the level's zones, so each enabled coaster hears every hit,
  // whichever zone raised it.
  RollerTrigger::OnRollerCosterTriggerHit.Add(this, &RollerCoasterScript::OnTriggerHit);
}
void RollerCoasterScript::OnDisabled() {
  RollerTrigger::OnRollerCosterTriggerHit.Remove(this, &RollerCoasterScript::OnTriggerHit);
}

void RollerCoasterScript::OnTriggerHit(RollerTriggerType type, CarColliderInfoHolder* holder) {
  Car* car = holder ? holder->car.Get() : nullptr;
  CarController* controller = car ? car->Controller() : nullptr;
  // Refreshed on each zone hit, the two middle ones included; a hit without a holder or car clears
  // it.
  _carBody = controller ? controller->carbody.Get() : nullptr;
  carColliderInfoHolder = holder;
  switch (type) {
    case RollerTriggerType::START:
      if (auto* first = firstRollerRenderer.Get()) first->sortingOrder = UpperRendOrder;
      if (auto* second = secondRollerRenderer.Get()) second->sortingOrder = lowerRendOrder;
      if (LevelManager* level = LevelManager::Instance()) level->ChangeGameState(GameState::ROLLERCOASTER);
      if (AudioSystem* audio = AudioSystem::Instance(); audio && !startSound.empty()) audio->PlayOneShot(startSound);
      StartRoutine(StartSequence(holder));
      break;
    case RollerTriggerType::END: StartRoutine(EndSequence()); break;
    case RollerTriggerType::FIRSTCOLLIDER:
    case RollerTriggerType::SECONDCOLLIDER: break;
  }
}

engine::Routine RollerCoasterScript::StartSequence(engine::Ref<CarColliderInfoHolder> holder) {
  engine::RigidBody2D* body = _carBody.Get();
  // Kept in members rather than locals because RestoreCar needs the same force and joints long
  // after this routine has ended.
  _carConstantForce = body ? body->GetComponent<engine::ConstantForce2D>() : nullptr;
  Car* car = holder ? holder->car.Get() : nullptr;
  CarController* controller = car ? car->Controller() : nullptr;
  _currCarData = car ? car->carData : nullptr;
  _frontWheel = controller ? controller->frontWheel.Get() : nullptr;
  _backWheel = controller ? controller->motorWheel.Get() : nullptr;
  co_await engine::Seconds(STEP_DELAY);
  CarOriginalInfoHolder& saved = *_carOriginalInfoHolder;
  if (engine::ConstantForce2D* force = _carConstantForce.Get(); force && _currCarData) {
    force->SetEnabled(true);
    // The old force must be read before the next line overwrites it, or the ride's end would
    // restore the coaster's own force.
    saved.orgConstantForce = force->RelativeForce();
    force->SetRelativeForce(_currCarData->rollerCoasterConstantForce);
  }
  engine::WheelJoint2D* front = _frontWheel.Get();
  engine::WheelJoint2D* back = _backWheel.Get();
  // Both joints are needed: with one missing, neither is changed here nor restored in RestoreCar.
  if (front && back) {
    saved.orgFrontWheelJointSuspension2D = front->Suspension();
    saved.orgBackWheelJointSuspension2D = back->Suspension();
    for (engine::WheelJoint2D* joint : {front, back}) {
      // Only the frequency changes; the other suspension settings are carried over. With the
      // default of 2, a spring at 5 rides at 2 and returns to 5 at the end.
      engine::JointSuspension2D s = joint->Suspension();
      s.frequency = wheelFrequencyForRoller;
      joint->SetSuspension(s);
    }
  }
  saved.saved = true;
  // Set once the changes are in place, so a coaster destroyed from here on restores the car, while
  // one destroyed during the first pause leaves it untouched.
  _riding = true;
  co_await engine::Seconds(STEP_DELAY);
  InputController::OnAutoAccelerateButtonPressedEvent.Invoke(1);
}

// An END reached before any START has nothing saved to put back: the car is left as it is and still
// handed back to the child.
engine::Routine RollerCoasterScript::EndSequence() {
  // The car is restored at once, the gas is released 0.1 seconds later, and the child drives again
  // after another 0.1.
  if (_carOriginalInfoHolder->saved) RestoreCar();
  co_await engine::Seconds(STEP_DELAY);
  InputController::OnAutoAccelerateButtonReleasedEvent.Invoke(1);
  co_await engine::Seconds(STEP_DELAY);
  if (LevelManager* level = LevelManager::Instance()) level->ChangeGameState(GameState::CARDRIVE);
}

void RollerCoasterScript::RestoreCar() {
  const CarOriginalInfoHolder& saved = *_carOriginalInfoHolder;
  if (engine::ConstantForce2D* force = _carConstantForce.Get()) force->SetRelativeForce(saved.orgConstantForce);
  engine::WheelJoint2D* front = _frontWheel.Get();
  engine::WheelJoint2D* back = _backWheel.Get();
  if (front && back) {
    front->SetSuspension(saved.orgFrontWheelJointSuspension2D);
    back->SetSuspension(saved.orgBackWheelJointSuspension2D);
  }
  _riding = false;
}

void RollerCoasterScript::OnDestroyed() {
  // After a normal END, RestoreCar has already cleared _riding, so settings the car was given
  // since then are not overwritten.
  if (_riding) RestoreCar();
}

}  // namespace game
