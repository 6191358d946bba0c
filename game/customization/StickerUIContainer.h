// A sticker's slot in the sticker list: it remembers its catalogue entry and shows its picture on
// the slot's second child.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIImage.h"
#include "game/customization/StickerInfo.h"

namespace game {

class StickerUIContainer : public engine::Behaviour {
  DD_TYPE(StickerUIContainer)
 public:
  const std::shared_ptr<game::StickerInfo>& StickerInfo() const { return _stickerInfo; }
  void Init(std::shared_ptr<game::StickerInfo> info);

 private:
  std::shared_ptr<game::StickerInfo> _stickerInfo;
  engine::Ref<engine::UIImage> _stickerSprite;
};

}  // namespace game
