// The gas and brake pedals of a distance course: the on-screen pedals' pointer hooks (and the arrow keys
// on a keyboard) press the player's car controller directly, as this mode has no game states.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarController.h"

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
  bool _gas = false;
  bool _brake = false;
};

}  // namespace game
