// Sizes its own rectangle to what its content asks for (a list's content growing with its items).
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class ContentSizeFitter : public Component {
  DD_TYPE(ContentSizeFitter)

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(int axis);
};

}  // namespace engine
