#include "game/driving/UpgradeLoader.h"

#include <algorithm>

#include "engine/storage/Preferences.h"

namespace game {

DD_REGISTER_COMPONENT(UpgradeLoader)
void UpgradeLoader::Describe(engine::TypeBuilder<UpgradeLoader>& t) {
  t.Field("carID", &UpgradeLoader::carID)
      .Field("carController", &UpgradeLoader::carController)
      .Field("engineUpgrade", &UpgradeLoader::engineUpgrade)
      .Field("speedUpgrade", &UpgradeLoader::speedUpgrade)
      .Field("rotateUpgrade", &UpgradeLoader::rotateUpgrade)
      .Field("fuelUpgrade", &UpgradeLoader::fuelUpgrade)
      .Field("debug", &UpgradeLoader::debug);
}

int UpgradeLoader::Level(const std::string& upgrade, int carID) {
  return engine::Preferences::GetInt(upgrade + std::to_string(carID), 0);
}

namespace {
// A level past either end of the list (a stored value from elsewhere) takes the nearest entry; an empty
// list leaves the controller's own value.
void Apply(float& target, const std::vector<float>& levels, int level) {
  if (levels.empty()) return;
  target = levels[std::clamp(level, 0, static_cast<int>(levels.size()) - 1)];
}
}  // namespace

void UpgradeLoader::OnWake() {
  CarController* controller = carController.Get();
  if (!controller) return;
  Apply(controller->motorPower, engineUpgrade, Level(ENGINE_KEY, carID));
  Apply(controller->maxSpeed, speedUpgrade, Level(SPEED_KEY, carID));
  Apply(controller->RotateForce, rotateUpgrade, Level(SUSPENSION_KEY, carID));
}

}  // namespace game
