/*
 * Registers the screen types with the type registry by name.
 */
#include "game/customization/UIScreenType.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

// A value added to the enum needs its own pair here.
DD_REGISTER_ENUM(UIScreenType, {"None", UIScreenType::None}, {"WheelScreen", UIScreenType::WheelScreen},
                 {"StickerScreen", UIScreenType::StickerScreen}, {"PropsScreen", UIScreenType::PropsScreen},
                 {"PaintScreen", UIScreenType::PaintScreen})

}  // namespace game
