// The kinds of palette buttons: the colour-cycling mixed colour, the eraser and a plain colour.
#pragma once

namespace game {

enum class SelectableType { MixedColor = 0, Eraser = 1, Color = 2 };

}  // namespace game
