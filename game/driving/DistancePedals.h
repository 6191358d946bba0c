// The gas and brake pedals of a distance course: the on-screen pedals' pointer hooks (and the arrow keys
// on a keyboard) press the player's car controller directly, as this mode has no game states. As in the
// level, the pedal pressed last wins while both are held, and letting go of one hands over to the other.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarController.h"
#include "game/driving/HeldPedals.h"

namespace game {

class DistancePedals : public engine::Behaviour {
  DD_TYPE(DistancePedals)
 public:
  void OnFrame() override;
  void OnDisabled() override;
  // dir: 1 gas, -1 brake.
  void PedalDown(int dir);
  void PedalUp(int dir);

 private:
  CarController* Car();
  void Apply();

  engine::Ref<CarController> _car;
  HeldPedals _held;
};

}  // namespace game
