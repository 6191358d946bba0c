// One car model's customization data: its number, the object template of the car and how large
// stickers are stamped on its body.
#pragma once

#include <cstdint>

#include "engine/assets/AssetReference.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarCustomization : public engine::DataAsset {
  DD_TYPE(CarCustomization)
 public:
  int32_t carId = 0;
  engine::AssetReference carPrefabRef;
  float stickerScaleFactor = 1.0f;
};

}  // namespace game
