// A sticker of the catalogue: the picture shown in the list and the decal stamped on the car.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class StickerInfo : public engine::DataAsset {
  DD_TYPE(StickerInfo)
 public:
  int32_t id = 0;
  std::shared_ptr<engine::Sprite> thumbNailSprite;
  std::shared_ptr<engine::Texture2D> decalTexture;
};

}  // namespace game
