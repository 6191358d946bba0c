// A user-interface image (named apart from the storage module's decoded Image): a sprite stretched
// over its rectangle, or fitted inside it keeping the sprite's aspect, tinted by its colour; without a
// sprite it fills the rectangle with the colour.
#pragma once

#include <memory>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class UIImage : public Graphic {
  DD_TYPE(UIImage)

 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  // Fits the rectangle's size to the sprite's size in canvas units.
  void SetNativeSize();
  // The sprite's size in canvas units (its pixels at the canvas's reference pixels per unit).
  Vec2 PreferredSize() const override;
  void Draw(UIRenderer& renderer) override;
};

}  // namespace engine
