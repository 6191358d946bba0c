// A menu button that opens another scene behind the loading screen, keeping the scene it leaves on the
// back stack (home's mountain button opens level selection this way).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class OpenSceneButton : public engine::Behaviour {
  DD_TYPE(OpenSceneButton)
 public:
  void OnWake() override;
  // Bound to the button's click in the scene.
  void Open();

  std::string sceneId;
  std::string onClickSFX;
};

}  // namespace game
