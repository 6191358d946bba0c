/*
 * Keeps a slot's wheel design and shows its thumbnail.
 */
#include "game/customization/WheelUIContainer.h"

#include "game/customization/ItemSlot.h"

namespace game {

DD_REGISTER_COMPONENT(WheelUIContainer)
void WheelUIContainer::Describe(engine::TypeBuilder<WheelUIContainer>&) {}

void WheelUIContainer::Init(std::shared_ptr<game::WheelInfo> info) {
  _wheelInfo = std::move(info);
  // Child index 1 is the second child; a null design passes a null sprite.
  _wheelImage = ItemSlot::ShowOnChild(Owner(), 1, _wheelInfo ? _wheelInfo->thumbNailSprite : nullptr);
}

}  // namespace game
