// The tints a control's target graphic fades to in each of its states.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

struct ColorBlock {
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
  engine::Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  engine::Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
  engine::Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // real seconds

  DD_TYPE(ColorBlock)
};

}  // namespace engine
