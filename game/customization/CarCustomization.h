// One car model's customization data: its number, the object template of the car, how large
// stickers are stamped on its body, and the body's picture as the garage paints it: drawn at the size
// the garage shows it, with its line art (outline, windows, lights, number) to lay over the paint.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarCustomization : public engine::DataAsset {
  DD_TYPE(CarCustomization)
 public:
  int32_t carId = 0;
  engine::AssetReference carPrefabRef;
  float stickerScaleFactor = 1.0f;
  // Optional: the template's own body picture is painted when they are missing. The sprite keeps the
  // template body's name, so the paint stored for it is found again.
  std::shared_ptr<engine::Sprite> bodySprite;
  std::shared_ptr<engine::Texture2D> bodyLineArt;
};

}  // namespace game
