// The states a driving level goes through, from loading to the game-over screen, with the attractions
// and mini-games that take the car over on the way.
#pragma once

#include <cstdint>

namespace game {

enum class GameState : int32_t {
  NONE = 0,
  LOADGAME = 1,
  CARDRIVE = 2,
  MINIGAME = 3,
  GAMEOVER = 4,
  LIFT = 5,
  ROLLERCOASTER = 6,
};

// The state's name as the log writes it ("CARDRIVE").
const char* GameStateName(GameState state);

}  // namespace game
