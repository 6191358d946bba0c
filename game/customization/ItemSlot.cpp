/*
 * Looks up the image on a slot's child by position and puts a picture on it, logging the slot's
 * path when that fails.
 */
#include "game/customization/ItemSlot.h"

#include "engine/core/Log.h"

namespace game {

engine::UIImage* ItemSlot::ShowOnChild(engine::SceneObject& slot, int index, std::shared_ptr<engine::Sprite> sprite) {
  // A missing child and a child without an image end the same way; index must not be negative,
  // since just the upper bound is checked.
  engine::UIImage* image = index < slot.ChildCount() ? slot.GetChild(index).GetComponent<engine::UIImage>() : nullptr;
  if (!image) {
    engine::Log::Write("The list slot ", slot.Path(), " has no image on its child ", index);
    return nullptr;
  }
  image->sprite = std::move(sprite);
  return image;
}

}  // namespace game
