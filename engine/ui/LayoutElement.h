// Overrides the sizes a layout group reads from an element (negative: not set), or takes the element
// out of its group's layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class LayoutElement : public Component {
  DD_TYPE(LayoutElement)

 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
};

}  // namespace engine
