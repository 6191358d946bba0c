/*
 * Shows a prop's picture in its list slot; curPropsInfo must be assigned before InitMe, and an
 * empty entry clears the picture.
 */
#include "game/customization/PropsUIContainer.h"

#include "game/customization/ItemSlot.h"

namespace game {

DD_REGISTER_COMPONENT(PropsUIContainer)
void PropsUIContainer::Describe(engine::TypeBuilder<PropsUIContainer>&) {}

void PropsUIContainer::InitMe() {
  _propsSprite = ItemSlot::ShowOnChild(Owner(), 0, curPropsInfo ? curPropsInfo->thumbNailSprite : nullptr);
}

}  // namespace game
