/*
 * Registers the palette button kinds under their names, one entry for each enumerator.
 */
#include "game/painting/SelectableType.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

DD_REGISTER_ENUM(SelectableType, {"MixedColor", SelectableType::MixedColor}, {"Eraser", SelectableType::Eraser},
                 {"Color", SelectableType::Color})

}  // namespace game
