// What a pickup on a distance course gives: coins, or a full tank.
#pragma once

namespace game {

enum class ScoreType { Coin = 0, Fuel = 1 };

}  // namespace game
