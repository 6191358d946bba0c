#include "game/attractions/LiftTrigger.h"

#include "engine/render/Renderer.h"
#include "game/attractions/LiftScript.h"
#include "game/attractions/SwitchScript.h"
#include "game/driving/CarContact.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_ENUM(LiftTriggerType, {"START", LiftTriggerType::START}, {"STOP", LiftTriggerType::STOP},
                 {"END", LiftTriggerType::END})
DD_REGISTER_COMPONENT(LiftTrigger)
void LiftTrigger::Describe(engine::TypeBuilder<LiftTrigger>& t) {
  t.Field("liftScript", &LiftTrigger::liftScript).Field("liftTriggerType", &LiftTrigger::liftTriggerType);
}

namespace {
// Touching edges count as overlap: a zone ending at x = 10 still holds a car whose left edge is at
// 10.
bool Overlap(const engine::Rect& p, const engine::Rect& q) {
  return p.x <= q.xMax() && q.x <= p.xMax() && p.y <= q.yMax() && q.y <= p.yMax();
}
}  // namespace

void LiftTrigger::OnWake() { _collider = GetComponent<engine::Collider2D>(); }

// Zones are seen only while the course is being laid out.
void LiftTrigger::OnFirstFrame() {
  if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
}

void LiftTrigger::OnEnabled() { OnLifWorkCompleted.Add(this, &LiftTrigger::OnLiftWorkCompleted); }
void LiftTrigger::OnDisabled() { OnLifWorkCompleted.Remove(this, &LiftTrigger::OnLiftWorkCompleted); }

void LiftTrigger::EnableCollider(bool enable) {
  if (!_collider) return;
  _collider->SetEnabled(enable);
}

bool LiftTrigger::IsArmed() const { return _collider && _collider->IsEnabled(); }

void LiftTrigger::OnTriggerBegin(engine::Collider2D& other) {
  engine::RigidBody2D* body = CarContact::CarBodyOf(other);
  if (!body) return;
  engine::Rect zone = _collider ? _collider->Bounds() : engine::Rect{};
  EnableCollider(false);
  LevelManager* level = LevelManager::Instance();
  switch (liftTriggerType) {
    case LiftTriggerType::START:
      if (level) level->ChangeGameState(GameState::LIFT);
      StartRoutine(Approach());
      break;
    case LiftTriggerType::STOP:
      // A car that reaches the platform without passing the START zone (put down there) is taken over
      // here, so the child's pedals do not drive it off the moving platform.
      if (level && LevelManager::GameState() == GameState::CARDRIVE) level->ChangeGameState(GameState::LIFT);
      if (InputController::OnAutoAccelerateButtonReleasedEvent.HasListeners())
        InputController::OnAutoAccelerateButtonReleasedEvent.Invoke(1);
      if (LiftScript* lift = liftScript.Get()) lift->StartLiftWork(body);
      break;
    case LiftTriggerType::END: StartRoutine(WaitForCarToLeave(&other, zone)); break;
  }
}

engine::Routine LiftTrigger::Approach() {
  co_await engine::Seconds(SWITCH_DELAY);
  if (LiftScript* lift = liftScript.Get())
    if (SwitchScript* sw = lift->switchScript.Get()) sw->PlayOnAnimation();
  co_await engine::Seconds(DRIVE_DELAY);
  // A car that came in fast has slid onto the platform meanwhile and is the lift's already: gas now
  // would drive it off the far end before the platform moves.
  if (LiftScript* lift = liftScript.Get(); lift && lift->HasTheCar()) co_return;
  if (InputController::OnAutoAccelerateButtonPressedEvent.HasListeners())
    InputController::OnAutoAccelerateButtonPressedEvent.Invoke(1);
}

void LiftTrigger::OnTriggerEnd(engine::Collider2D& other) {
  // A zone that switched itself off hears its contacts end at once: the car has not left.
  if (!IsArmed()) return;
  CarLeft(other);
}

engine::Routine LiftTrigger::WaitForCarToLeave(engine::Ref<engine::Collider2D> car, engine::Rect zone) {
  // The car is held by Ref, so its destruction also ends the wait, as does leaving the simulation;
  // CarLeft runs only if the collider still exists.
  co_await engine::Until([car, zone] { return !car || !car->IsInSimulation() || !Overlap(car->Bounds(), zone); });
  if (car) CarLeft(*car);
}

void LiftTrigger::CarLeft(engine::Collider2D& car) {
  carbody = car.AttachedRigidbody();
  // START and STOP zones only record the body; sending the platform home belongs to END.
  if (liftTriggerType != LiftTriggerType::END) return;
  if (LiftScript* lift = liftScript.Get()) lift->MoveLiftToInitialPos();
}

}  // namespace game
