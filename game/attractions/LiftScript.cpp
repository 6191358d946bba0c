/*
 * Carries the car on a tweened platform through a chain of routines and callbacks. StartLiftWork
 * stores the body and starts CarRoutine, which brakes, checks where the car stands, parents it and
 * starts the move. The tween's completion leads to OnMoveCompleted, which either sends a two-way
 * lift back or releases the car. The _hasTheCar flag spans that chain and is read by LiftTrigger,
 * whose END zone later calls MoveLiftToInitialPos.
 */
#include "game/attractions/LiftScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/attractions/LiftTrigger.h"
#include "game/attractions/SwitchScript.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(LiftScript)
void LiftScript::Describe(engine::TypeBuilder<LiftScript>& t) {
  t.Field("switchScript", &LiftScript::switchScript)
      .Field("isBidirectionLift", &LiftScript::isBidirectionLift)
      .Field("targetpos", &LiftScript::targetpos)
      .Field("moveDuration", &LiftScript::moveDuration)
      .Property<std::string>(
          "easeType", [](const LiftScript& s) { return std::string(engine::Easing::Name(s.easeType)); },
          [](LiftScript& s, std::string name) {
            // A name that matches no easing falls back to Linear.
            s.easeType = engine::Easing::FromName(name).value_or(engine::Ease::Linear);
          })
      .Field("moveSound", &LiftScript::moveSound);
}

void LiftScript::OnWake() { _liftStartpos = GetTransform().position(); }

void LiftScript::StartLiftWork(engine::RigidBody2D* body) {
  carbody = body;
  // Set before the routine's waits, so LiftTrigger::Approach sees the car as taken and gives no
  // gas.
  _hasTheCar = true;
  StartRoutine(CarRoutine());
}

// The move starts about 2.1 seconds after the hand-over: 0.1 before the brake, then 2 for the car
// to settle.
engine::Routine LiftScript::CarRoutine() {
  co_await engine::Seconds(BRAKE_DELAY);
  if (InputController::OnAutoAccelerateButtonPressedEvent.HasListeners())
    InputController::OnAutoAccelerateButtonPressedEvent.Invoke(-1);
  co_await engine::Seconds(SETTLE_DELAY);
  if (!CarIsOnPlatform()) {
    LetTheCarGo();
    co_return;
  }
  ParentCar(&GetTransform());
  StartLiftMove(targetpos);
}

// The car stands on the platform's deck, with at least one wheel on it: its body no further than half a
// car's length beyond either end, and above the deck.
bool LiftScript::CarIsOnPlatform() const {
  const engine::RigidBody2D* body = carbody.Get();
  const auto* deck = GetComponent<engine::Collider2D>();
  if (!body || !deck) return true;  // nothing to tell by
  engine::Rect top = deck->Bounds();
  engine::Vec2 p = body->Position();
  // For a deck from x = 10 to 16, a body between 8.2 and 17.8 passes if it is no lower than the
  // deck's top edge.
  return p.x >= top.x - HALF_CAR && p.x <= top.xMax() + HALF_CAR && p.y >= top.yMax();
}

// The child drives again, and every lift zone is armed, so the lift takes the car when it comes back.
void LiftScript::LetTheCarGo() {
  _hasTheCar = false;
  engine::Vec2 at = carbody ? carbody->Position() : engine::Vec2{};
  engine::Log::Write("Lift ", Owner().Path(), ": the car is not on the platform but at ", at.x, ", ", at.y,
                     "; the lift waits for it again");
  if (LevelManager* level = LevelManager::Instance()) level->ChangeGameState(GameState::CARDRIVE);
  if (LiftTrigger::OnLifWorkCompleted.HasListeners()) LiftTrigger::OnLifWorkCompleted.Invoke();
}

void LiftScript::StartLiftMove(engine::Vec3 target) {
  engine::Ref<LiftScript> self(this);
  // Ends a move still under way, such as the trip home, so that two tweens do not pull the
  // platform at once.
  _move.Kill();
  _move = engine::Tween::Move(Owner(), target, moveDuration)
              .SetEase(easeType)
              .SetUpdate(engine::TweenUpdate::Physics)
              .OnComplete([self] {
                if (self) self->OnMoveCompleted();
              });
  Hum(true);
}

void LiftScript::OnMoveCompleted() {
  Hum(false);
  // The flag is false on arrival at the target and true on arrival back home, so a two-way lift
  // passes here twice and frees the car the second time.
  if (isBidirectionLift && !mIsBidirectionalmonment) {
    StartRoutine(ReturnRoutine());
    return;
  }
  mIsBidirectionalmonment = false;
  ParentCar(nullptr);
  _hasTheCar = false;
  if (LevelManager* level = LevelManager::Instance()) level->ChangeGameState(GameState::CARDRIVE);
}

engine::Routine LiftScript::ReturnRoutine() {
  co_await engine::Seconds(RETURN_DELAY);
  mIsBidirectionalmonment = true;
  StartLiftMove(_liftStartpos);
}

void LiftScript::MoveLiftToInitialPos() {
  if (LiftTrigger::OnLifWorkCompleted.HasListeners()) LiftTrigger::OnLifWorkCompleted.Invoke();
  if (isBidirectionLift) return;  // already home
  _move.Kill();
  // This trip has no completion handler, so arriving home does not run the car's release again.
  _move = engine::Tween::Move(Owner(), _liftStartpos, moveDuration).SetEase(easeType);
}

void LiftScript::ParentCar(engine::Transform* parent) {
  engine::RigidBody2D* body = carbody.Get();
  if (!body) return;
  // The body's parent is what gets attached, so everything under that root travels together; a
  // body without a parent is left alone.
  engine::Transform* root = body->GetTransform().Parent();
  if (!root) return;
  root->SetParent(parent, true);
}

void LiftScript::Hum(bool on) {
  engine::AudioSource* hum = moveSound.Get();
  if (!hum) return;
  if (on && !hum->IsPlaying()) hum->Play();
  if (!on) hum->Stop();
}

}  // namespace game
