// Keeps its scene object across scene loads (the decorated car takes it into the level).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class DontDestroy : public engine::Behaviour {
  DD_TYPE(DontDestroy)
 public:
  void OnWake() override;
};

}  // namespace game
