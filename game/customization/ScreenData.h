// One tab screen of the customization UI and the type it is shown for.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/TypeRegistry.h"
#include "game/customization/UIScreenType.h"

namespace game {

class UIScreen;

struct ScreenData {
  DD_TYPE(ScreenData)
 public:
  UIScreenType type = UIScreenType::None;
  engine::Ref<UIScreen> screen;
};

}  // namespace game
