// What a child sees and hears on finishing a picture: a sound and a little pop of the button. Bound to
// the confirm button beside the save itself.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ConfirmFeedback : public engine::Behaviour {
  DD_TYPE(ConfirmFeedback)

 public:
  // The animator's trigger that plays the confirmation.
  static inline const std::string TRIGGER = "Confirm";

  // Sound id; after loading it holds the key the audio system reported.
  std::string confirmSFX;
  engine::Ref<engine::Animator> animator;

  void OnWake() override;
  void Play();
};

}  // namespace game
