// What a tab screen reports when it is shown or hidden.
#pragma once

namespace game {

enum class UIEvent { OpenScreen = 0, CloseScreen = 1 };

}  // namespace game
