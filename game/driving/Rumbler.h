// A bump strip (speed breaker): presses the wheels on it down and announces every physics step of
// contact, so that the car's cruise-force component slows the car.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Rumbler : public engine::Behaviour {
  DD_TYPE(Rumbler)
 public:
  // The touching wheel's tag and the strip's reverse force.
  static inline engine::Event<const std::string&, float> OnSpeedBreaker;

  void OnTriggerStay(engine::Collider2D& other) override;

  float downForce = 100;
  float reverseForce = 10;
};

}  // namespace game
