// Marks the waving child standing beside the course; it does nothing by itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CharacterScript : public engine::Behaviour {
  DD_TYPE(CharacterScript)
};

}  // namespace game
