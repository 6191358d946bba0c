// One level of the level selection list, edited in the scene: the level's scene id, and the button
// of the instance made for it on this visit.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace game {

struct LevelButton {
  DD_TYPE(LevelButton)
 public:
  std::string levelID;

  engine::Button* Button() const { return _button.Get(); }
  // Takes the button of the instance created for this entry.
  void Init(engine::SceneObject& instance);

 private:
  engine::Ref<engine::Button> _button;
};

}  // namespace game
