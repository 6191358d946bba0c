// Static obstacles stay and slow the car; non-static ones fly off when the car hits them.
#pragma once

namespace game {

enum class ObstacleType { Static = 0, NonStatic = 1 };

}  // namespace game
