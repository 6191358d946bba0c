// The kinds of course marker.
#pragma once

namespace game {

enum class LapPointType { START = 0, MINIGAME = 1, END = 2 };

}  // namespace game
