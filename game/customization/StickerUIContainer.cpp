/*
 * Keeps a sticker's catalogue entry and shows its picture in the slot; an empty entry is accepted
 * and clears the picture.
 */
#include "game/customization/StickerUIContainer.h"

#include "game/customization/ItemSlot.h"

namespace game {

DD_REGISTER_COMPONENT(StickerUIContainer)
void StickerUIContainer::Describe(engine::TypeBuilder<StickerUIContainer>&) {}

void StickerUIContainer::Init(std::shared_ptr<game::StickerInfo> info) {
  _stickerInfo = std::move(info);
  _stickerSprite = ItemSlot::ShowOnChild(Owner(), 1, _stickerInfo ? _stickerInfo->thumbNailSprite : nullptr);
}

}  // namespace game
