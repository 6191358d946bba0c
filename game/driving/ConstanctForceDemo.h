// Marks an object of a constant-force demonstration; it does nothing by itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ConstanctForceDemo : public engine::Behaviour {
  DD_TYPE(ConstanctForceDemo)
};

}  // namespace game
