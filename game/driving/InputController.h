// Turns the on-screen pedals into the car's gas, brake and release, raises the pedal events of the
// second drive, keeps the last pedal value for the cruise force, and lets go of or brakes the car when
// a mini-game, the game-over screen, a lift or a roller coaster takes over. It remembers which pedals
// the child holds meanwhile: when the car is handed back, a pedal still held (or pressed during the
// takeover) drives again at once.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/driving/GameState.h"
#include "game/driving/HeldPedals.h"

namespace game {

class CarController;

class InputController : public Singleton<InputController> {
  DD_TYPE(InputController)
 public:
  // How long after the first frame the car is looked for.
  static constexpr float FIND_CAR_DELAY = 0.3f;

  // Attractions press and release the pedals through these, whatever the state (positive gas,
  // negative brake).
  static inline engine::Event<int> OnAutoAccelerateButtonPressedEvent;
  static inline engine::Event<int> OnAutoAccelerateButtonReleasedEvent;
  // The last pedal operation: 1 gas, -1 brake, 0 released.
  static inline int CurrentInputValue = 0;
  // The registered instance, without creating one.
  static InputController* Current() { return _instance.Get(); }
  // Back to the state of a fresh start (tests start several runs in one process).
  static void ResetForNewRun();

  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Bound to the pedals' pointer-down and pointer-up hooks: a positive dir is the gas pedal.
  void OnAccelerateButtonDown(int dir);
  void OnAccelerateButtonUp(int dir);
  void OnButtonPressed(int dir);
  void OnButtonReleased(int dir);
  void Gas();
  void Brake();
  void ReleaseGasBrake();
  void Jump();
  void OnGameStateChange(GameState gameState);
  void OnAutoAccelerateButtonPressed(int dir);
  void OnAutoAccelerateButtonReleased(int dir);

  // A pedal is held down (the child's, whatever the state).
  bool IsButtonDown() const { return _isButtonDown; }
  int Dir() const { return _dir; }

  float jumpSpeed = 0;
  engine::Ref<CarController> carController;

 private:
  engine::Routine FindCar();
  // The car lets go of a held pedal, with its pedal state left on gas; the child's finger stays on it.
  void LetGoOfHeldPedal();

  HeldPedals _held;
  bool _isButtonDown = false;
  int _dir = 0;
};

}  // namespace game
