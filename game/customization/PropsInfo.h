// A prop of the catalogue: the picture shown in the list and the object template put on the car.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class PropsInfo : public engine::DataAsset {
  DD_TYPE(PropsInfo)
 public:
  int32_t id = 0;
  std::shared_ptr<engine::Sprite> thumbNailSprite;
  std::shared_ptr<engine::ObjectTemplate> propsObject;
};

}  // namespace game
