/*
 * Registers both screen events with the type registry, keyed by name.
 */
#include "game/customization/UIEvent.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

DD_REGISTER_ENUM(UIEvent, {"OpenScreen", UIEvent::OpenScreen}, {"CloseScreen", UIEvent::CloseScreen})

}  // namespace game
