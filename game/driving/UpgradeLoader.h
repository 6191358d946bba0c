// Applies the player's stored upgrade levels of one car to its controller when the car is made: the
// engine level picks the motor power, the speed level the top speed and the suspension level the force
// that rights a tipping car.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarController.h"

namespace game {

class UpgradeLoader : public engine::Behaviour {
  DD_TYPE(UpgradeLoader)
 public:
  static inline const std::string ENGINE_KEY = "Engine";
  static inline const std::string SPEED_KEY = "Speed";
  static inline const std::string SUSPENSION_KEY = "Suspension";

  // The stored upgrade level of a car: "Engine" + car number, for example.
  static int Level(const std::string& upgrade, int carID);

  void OnWake() override;

  int carID = 0;
  engine::Ref<CarController> carController;
  std::vector<float> engineUpgrade;
  std::vector<float> speedUpgrade;
  std::vector<float> rotateUpgrade;
  std::vector<float> fuelUpgrade;
  bool debug = false;
};

}  // namespace game
