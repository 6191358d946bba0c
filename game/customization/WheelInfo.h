// A wheel design of the catalogue: the picture shown in the list and the sprite put on a car wheel.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class WheelInfo : public engine::DataAsset {
  DD_TYPE(WheelInfo)
 public:
  int32_t wheelId = 0;
  std::shared_ptr<engine::Sprite> thumbNailSprite;
  std::shared_ptr<engine::Sprite> actualWheelSprite;
};

}  // namespace game
