/*
 * Registers the driving states by name with the engine's type registry and gives the same names as
 * plain text for a state.
 */
#include "game/driving/GameState.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

DD_REGISTER_ENUM(GameState, {"NONE", GameState::NONE}, {"LOADGAME", GameState::LOADGAME},
                 {"CARDRIVE", GameState::CARDRIVE}, {"MINIGAME", GameState::MINIGAME},
                 {"GAMEOVER", GameState::GAMEOVER}, {"LIFT", GameState::LIFT},
                 {"ROLLERCOASTER", GameState::ROLLERCOASTER})

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::NONE: return "NONE";
    case GameState::LOADGAME: return "LOADGAME";
    case GameState::CARDRIVE: return "CARDRIVE";
    case GameState::MINIGAME: return "MINIGAME";
    case GameState::GAMEOVER: return "GAMEOVER";
    case GameState::LIFT: return "LIFT";
    case GameState::ROLLERCOASTER: return "ROLLERCOASTER";
  }
  // Reached only by a value outside the enum, such as one cast from an integer. The switch has no
  // default, which lets a compiler warn about a new state without a case.
  return "UNKNOWN";
}

}  // namespace game
