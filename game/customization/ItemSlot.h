// What the list slots share: the picture of a catalogue entry shown on one child of the slot.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"

namespace game {

class ItemSlot {
 public:
  // The image on the slot's child at index, showing sprite; empty (with a log line) when the
  // template has no image there.
  static engine::UIImage* ShowOnChild(engine::SceneObject& slot, int index, std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace game
