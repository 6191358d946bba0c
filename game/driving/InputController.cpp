/*
 * Pedal calls from the scene are first noted in the held-pedal record, then passed on only while
 * the level is in CARDRIVE. Passing on means two outputs: the CarMovement event, then the matching
 * call on the car, with CurrentInputValue updated beside it. Attractions enter through the
 * auto-accelerate events, which skip both the record and the state check. State changes from
 * LevelManager take the car away or hand it back, using the record to resume.
 */
#include "game/driving/InputController.h"

#include "engine/core/Runtime.h"
#include "engine/ui/MethodRegistry.h"
#include "game/driving/CarController.h"
#include "game/driving/CarMovement.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(InputController)
DD_REGISTER_METHOD(InputController, OnAccelerateButtonDown)
DD_REGISTER_METHOD(InputController, OnAccelerateButtonUp)
DD_REGISTER_METHOD(InputController, Jump)
void InputController::Describe(engine::TypeBuilder<InputController>& t) {
  t.Field("jumpSpeed", &InputController::jumpSpeed);
}

// Clearing the events also drops what OnEnabled subscribed, so an instance from the earlier run
// hears no automatic presses until it is enabled again.
void InputController::ResetForNewRun() {
  _instance.Reset();
  CurrentInputValue = 0;
  OnAutoAccelerateButtonPressedEvent.Clear();
  OnAutoAccelerateButtonReleasedEvent.Clear();
}

void InputController::OnFirstFrame() { StartRoutine(FindCar()); }

// Until this wait ends carController is empty: presses still raise the CarMovement events, but no
// car call is made and CurrentInputValue stays as it was.
engine::Routine InputController::FindCar() {
  co_await engine::Seconds(FIND_CAR_DELAY);
  carController = engine::Runtime::FindObjectOfType<CarController>();
}

void InputController::OnEnabled() {
  LevelManager::OnGameStateChange.Add(this, &InputController::OnGameStateChange);
  OnAutoAccelerateButtonPressedEvent.Add(this, &InputController::OnAutoAccelerateButtonPressed);
  OnAutoAccelerateButtonReleasedEvent.Add(this, &InputController::OnAutoAccelerateButtonReleased);
}

void InputController::OnDisabled() {
  LevelManager::OnGameStateChange.Remove(this, &InputController::OnGameStateChange);
  OnAutoAccelerateButtonPressedEvent.Remove(this, &InputController::OnAutoAccelerateButtonPressed);
  OnAutoAccelerateButtonReleasedEvent.Remove(this, &InputController::OnAutoAccelerateButtonReleased);
}

void InputController::OnAccelerateButtonDown(int dir) {
  _dir = dir;
  // Recorded before the state check, so that a press made during a takeover is there for the
  // CARDRIVE case to find.
  _held.Press(dir);
  _isButtonDown = true;
  if (LevelManager::GameState() == GameState::CARDRIVE) OnButtonPressed(dir);
}

// Letting go of one pedal while the other is still held hands the car to that one.
void InputController::OnAccelerateButtonUp(int dir) {
  _held.Release(dir);
  _isButtonDown = _held.Any();
  const int still = _held.Current();
  _dir = still ? still : dir;  // the pedal that drives now, else the one let go
  if (LevelManager::GameState() != GameState::CARDRIVE) return;
  // With gas held and brake pressed after it, letting go of the brake gives still = 1: a gas press
  // is sent and no release.
  if (still)
    OnButtonPressed(still);
  else
    OnButtonReleased(dir);
}

void InputController::OnButtonPressed(int dir) {
  if (CarMovement::OnAccelerateButtonPressed.HasListeners()) CarMovement::OnAccelerateButtonPressed.Invoke(dir);
  if (!carController) return;
  if (dir > 0) {
    Gas();
  } else if (dir < 0) {
    Brake();
  }
}

void InputController::OnButtonReleased(int dir) {
  if (CarMovement::OnAccelerateButtonReleased.HasListeners()) CarMovement::OnAccelerateButtonReleased.Invoke(dir);
  if (carController) ReleaseGasBrake();
}

void InputController::Gas() {
  CurrentInputValue = 1;
  if (CarController* car = carController.Get()) car->Acceleration();
}

void InputController::Brake() {
  CurrentInputValue = -1;
  if (CarController* car = carController.Get()) car->Brake();
}

void InputController::ReleaseGasBrake() {
  CurrentInputValue = 0;
  if (CarController* car = carController.Get()) car->GasBrakeRelease();
}

void InputController::Jump() {
  CarController* car = carController.Get();
  if (!car || !car->IsGrounded || !car->carbody) return;
  engine::Vec2 v = car->carbody->Velocity();
  // Only the vertical speed is replaced; the car keeps its forward speed through the jump.
  car->carbody->SetVelocity({v.x, jumpSpeed});
}

// Leaves _held untouched, since the CARDRIVE case reads it to resume the pedal.
void InputController::LetGoOfHeldPedal() {
  if (!_isButtonDown) return;
  Gas();
  if (CarMovement::OnAccelerateButtonReleased.HasListeners()) CarMovement::OnAccelerateButtonReleased.Invoke(_dir);
}

void InputController::OnGameStateChange(GameState gameState) {
  switch (gameState) {
    case GameState::MINIGAME:
    case GameState::GAMEOVER:
    case GameState::LIFT:
      LetGoOfHeldPedal();
      // Must follow LetGoOfHeldPedal, which sets CurrentInputValue to 1; braking last leaves it at
      // -1.
      Brake();
      if (CarMovement::OnAccelerateButtonPressed.HasListeners()) CarMovement::OnAccelerateButtonPressed.Invoke(-1);
      break;
    case GameState::ROLLERCOASTER: LetGoOfHeldPedal(); break;
    // The car handed back: a pedal still held, or pressed during the takeover, drives at once; with
    // none held the car stays as the takeover left it (braked after a mini-game or a lift).
    case GameState::CARDRIVE:
      if (int held = _held.Current()) {
        _dir = held;
        OnButtonPressed(held);
      }
      break;
    case GameState::NONE:
    case GameState::LOADGAME: break;
  }
}

void InputController::OnAutoAccelerateButtonPressed(int dir) { OnButtonPressed(dir); }
void InputController::OnAutoAccelerateButtonReleased(int dir) { OnButtonReleased(dir); }

}  // namespace game
