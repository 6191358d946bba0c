// A prop's slot in the props list: the props screen sets its catalogue entry, and the slot shows
// the prop's picture on its first child.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "game/customization/PropsInfo.h"

namespace game {

class PropsUIContainer : public engine::Behaviour {
  DD_TYPE(PropsUIContainer)
 public:
  std::shared_ptr<PropsInfo> curPropsInfo;
  void InitMe();

 private:
  engine::Ref<engine::UIImage> _propsSprite;
};

}  // namespace game
