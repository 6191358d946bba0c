// Tag, layer and scene names the whole game shares, and two small helpers built on them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace game {

class Constants {
 public:
  static inline const std::string CAR_TAG = "Car";
  static inline const std::string FRONT_WHEEL_TAG = "FrontWheel";
  static inline const std::string BACK_WHEEL_TAG = "BackWheel";
  static inline const std::string IGNORE_RAYCAST_LAYER = "Ignore Raycast";
  static inline const std::string DEFAULT_LAYER = "Default";
  static inline const std::string CAR_LAYER = "Car";
  static inline const std::string SCENE_HOME = "HomeScene";

  // The mask that selects only the layer named "Car".
  static uint32_t GetCarLayerMask();
  // An opaque colour with red, green and blue each drawn uniformly from 0 to 1.
  static engine::Color GetRandomColor();
};

}  // namespace game
