// Home's small grown-up button in the corner: opens the parents' corner through the parental gate,
// unless another screen is up or a scene change has begun.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ParentsCornerButton : public engine::Behaviour {
  DD_TYPE(ParentsCornerButton)
 public:
  // The button's click.
  void Open();
};

}  // namespace game
