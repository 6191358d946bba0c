#include "game/driving/StartPoint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/Preferences.h"

namespace game {

DD_REGISTER_COMPONENT(StartPoint)
void StartPoint::Describe(engine::TypeBuilder<StartPoint>& t) { t.Field("cars", &StartPoint::cars); }

void StartPoint::OnFirstFrame() {
  if (cars.empty()) {
    engine::Log::Write("StartPoint: no cars to place");
    return;
  }
  // A stored number from another version of the game, or edited by hand, must still give a car.
  int selected = engine::Preferences::GetInt(SELECTED_CAR_KEY, 0);
  int index = std::clamp(selected, 0, static_cast<int>(cars.size()) - 1);
  if (index != selected) engine::Log::Write("StartPoint: no car ", selected, ", placing car ", index);
  if (!cars[index]) return;
  engine::Transform& t = GetTransform();
  engine::Instantiate(*cars[index], t.position(), t.rotation());
}

}  // namespace game
