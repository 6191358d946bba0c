/*
 * Handles the pedals on its own, calling the car directly without itself setting
 * InputController::CurrentInputValue. A press reaches the CarMovement listeners and the car only
 * in LOADGAME, while a change to MINIGAME or GAMEOVER brakes the car whatever the pedals do. The
 * car is looked up after the same delay InputController uses, and until one is found the calls to
 * it are skipped. The state handler is added on enabling and removed on disabling.
 */
#include "game/driving/InputControllerWithoutGame.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/MethodRegistry.h"
#include "game/driving/CarController.h"
#include "game/driving/CarMovement.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(InputControllerWithoutGame)
DD_REGISTER_METHOD(InputControllerWithoutGame, CnOnAccelrateButtoneDown)
DD_REGISTER_METHOD(InputControllerWithoutGame, CnOnAccelrateButtoneUp)
void InputControllerWithoutGame::Describe(engine::TypeBuilder<InputControllerWithoutGame>&) {}

void InputControllerWithoutGame::OnFirstFrame() { StartRoutine(FindCar()); }

engine::Routine InputControllerWithoutGame::FindCar() {
  co_await engine::Seconds(InputController::FIND_CAR_DELAY);
  carController = engine::Runtime::FindObjectOfType<CarController>();
}

void InputControllerWithoutGame::OnEnabled() {
  LevelManager::OnGameStateChange.Add(this, &InputControllerWithoutGame::CbOnGameStateChange);
}
void InputControllerWithoutGame::OnDisabled() {
  LevelManager::OnGameStateChange.Remove(this, &InputControllerWithoutGame::CbOnGameStateChange);
}

// Without a car there is nothing to press.
void InputControllerWithoutGame::Gas() {
  if (CarController* car = carController.Get()) car->Acceleration();
}
void InputControllerWithoutGame::Brake() {
  if (CarController* car = carController.Get()) car->Brake();
}
void InputControllerWithoutGame::ReleaseGasBrake() {
  if (CarController* car = carController.Get()) car->GasBrakeRelease();
}

void InputControllerWithoutGame::CnOnAccelrateButtoneDown(int dir_) {
  engine::Log::Line("CnOnAccelrateButtoneDown");
  _dir = dir_;
  // Set before the state test, so a press made in CARDRIVE, which goes no further, still counts as
  // held when a mini-game starts.
  _isButtonDown = true;
  if (LevelManager::GameState() != GameState::LOADGAME) return;
  // Listeners hear of the press even when there is no car.
  if (CarMovement::OnAccelerateButtonPressed.HasListeners()) CarMovement::OnAccelerateButtonPressed.Invoke(dir_);
  CarController* car = carController.Get();
  engine::Log::Write("Car controller is :: ", car ? car->Owner().name + " (CarController)" : std::string());
  if (!car) return;
  if (dir_ > 0) {
    engine::Log::Line("Acceleration Applied");
    car->Acceleration();
  } else if (dir_ < 0) {
    engine::Log::Line("Brake Applied");
    car->Brake();
  }
}

void InputControllerWithoutGame::CnOnAccelrateButtoneUp(int dir_) {
  engine::Log::Line("CnOnAccelrateButtoneUp");
  _isButtonDown = false;
  _dir = dir_;
  if (LevelManager::GameState() == GameState::CARDRIVE && CarMovement::OnAccelerateButtonReleased.HasListeners())
    CarMovement::OnAccelerateButtonReleased.Invoke(dir_);
}

void InputControllerWithoutGame::CbOnGameStateChange(GameState gameState) {
  engine::Log::Line("CbOnGSGStateChangeEvent");
  if (gameState != GameState::MINIGAME && gameState != GameState::GAMEOVER) return;
  // A held pedal is dropped with a Gas call and Brake follows in either case, so the brake is the
  // car's last command. Other states, LIFT and ROLLERCOASTER among them, leave the car and the
  // held flag alone here.
  if (_isButtonDown) {
    _isButtonDown = false;
    Gas();
  }
  Brake();
}

}  // namespace game
