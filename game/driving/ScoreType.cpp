/*
 * Registers the pickup kinds under their names with the type registry.
 */
#include "game/driving/ScoreType.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

DD_REGISTER_ENUM(ScoreType, {"Coin", ScoreType::Coin}, {"Fuel", ScoreType::Fuel})

}  // namespace game
