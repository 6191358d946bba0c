// Where a distance course begins: on the first frame it places the car the player chose.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class StartPoint : public engine::Behaviour {
  DD_TYPE(StartPoint)
 public:
  static inline const std::string SELECTED_CAR_KEY = "SelectedCar";

  void OnFirstFrame() override;

  // The car templates, in the order of the car numbers that level selection stores.
  std::vector<std::shared_ptr<engine::ObjectTemplate>> cars;
};

}  // namespace game
