// What the sticker, props and wheel lists share: one slot made from the slot template under the list.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"

namespace game {

class ItemList {
 public:
  // The slot's container component; none (with a log line) without a template, a list or a container.
  // Slots are numbered from 1 in their names ("StickerSlot 3"), so each can be told apart.
  template <class Container>
  static Container* Spawn(const std::shared_ptr<engine::ObjectTemplate>& slotTemplate,
                          const engine::Ref<engine::Transform>& list) {
    if (!slotTemplate || !list) {
      engine::Log::Line("A customization list has no slot template or no place for its slots");
      return nullptr;
    }
    engine::SceneObject* slot = engine::Instantiate(*slotTemplate, &list->Owner());
    if (slot) slot->name += " " + std::to_string(list->Owner().ChildCount());
    Container* container = slot ? slot->GetComponent<Container>() : nullptr;
    if (slot && !container) engine::Log::Write("The list slot ", slot->Path(), " has no slot component");
    return container;
  }
};

}  // namespace game
