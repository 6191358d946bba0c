// A wheel design's slot in the wheel list: it remembers its catalogue entry and shows its picture on
// the slot's second child.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "game/customization/WheelInfo.h"

namespace game {

class WheelUIContainer : public engine::Behaviour {
  DD_TYPE(WheelUIContainer)
 public:
  const std::shared_ptr<game::WheelInfo>& WheelInfo() const { return _wheelInfo; }
  void Init(std::shared_ptr<game::WheelInfo> info);

 private:
  std::shared_ptr<game::WheelInfo> _wheelInfo;
  engine::Ref<engine::UIImage> _wheelImage;
};

}  // namespace game
