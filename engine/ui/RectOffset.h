// Inner margins of a layout group, in canvas units.
#pragma once

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  DD_TYPE(RectOffset)
};

}  // namespace engine
