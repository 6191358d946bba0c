// One car of the car selection list, edited in the scene: the car's customization asset, its stats
// as fractions of a full bar and the picture shown in its cell.
#pragma once

#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/render/Sprite.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

struct CarDetail {
  DD_TYPE(CarDetail)
 public:
  engine::AssetReference carCustomizationDataRef;
  float speed = 0;
  float acceleration = 0;
  float handling = 0;
  float strength = 0;
  std::shared_ptr<engine::Sprite> displaySprite;
};

}  // namespace game
