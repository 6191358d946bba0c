// A second receiver for the pedals, for scenes that bind their pedals to it: presses act only while the
// level is loading, and a mini-game or the game-over screen brakes the car.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/GameState.h"

namespace game {

class CarController;

class InputControllerWithoutGame : public engine::Behaviour {
  DD_TYPE(InputControllerWithoutGame)
 public:
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void Gas();
  void Brake();
  void ReleaseGasBrake();
  void CnOnAccelrateButtoneDown(int dir_);
  void CnOnAccelrateButtoneUp(int dir_);
  void CbOnGameStateChange(GameState gameState);

  bool IsButtonDown() const { return _isButtonDown; }
  int Dir() const { return _dir; }

  engine::Ref<CarController> carController;

 private:
  engine::Routine FindCar();

  bool _isButtonDown = false;
  int _dir = 0;
};

}  // namespace game
