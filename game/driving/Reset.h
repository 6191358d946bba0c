// The R key starts the open scene again at once, without the loading screen (a designer's shortcut).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Reset : public engine::Behaviour {
  DD_TYPE(Reset)
 public:
  void OnFrame() override;
};

}  // namespace game
