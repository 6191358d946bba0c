// The switch beside a lift: turns on when the lift takes the car over and off again a little later.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class SwitchScript : public engine::Behaviour {
  DD_TYPE(SwitchScript)
 public:
  void OnWake() override;
  void PlayOnAnimation();
  void PlayOffAnimation();

  std::string _animStateOn = "SwitchOnAimation";
  std::string _animStateOff = "SwitchOffAimation";
  float offAnimationDealy = 4;
  // Played as the switch turns on.
  std::string switchSound;

 private:
  engine::Ref<engine::Animator> _anim;
};

}  // namespace game
