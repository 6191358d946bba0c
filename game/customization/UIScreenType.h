// The customization scene's tab screens.
#pragma once

namespace game {

enum class UIScreenType { None = 0, WheelScreen = 1, StickerScreen = 2, PropsScreen = 3, PaintScreen = 4 };

}  // namespace game
