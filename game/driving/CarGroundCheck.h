// Keeps a tyre's flag of touching the road.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarGroundCheck : public engine::Behaviour {
  DD_TYPE(CarGroundCheck)
 public:
  void OnCollisionBegin(const engine::Collision2D& collision) override;
  void OnCollisionEnd(const engine::Collision2D& collision) override;

  bool onRoad = false;

 private:
  void Touch(const engine::Collision2D& collision, bool touching);
  std::string _roadTag = "ROAD";
};

}  // namespace game
