// One upgrade of the level selection's shop, edited in the scene: the upgrade's stored name ("Engine",
// "Speed", "Suspension"), its button, the labels that show its level and the price of the next step, and
// the picture that tells a child the coins do not reach.
#pragma once

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

struct UpgradeButton {
  DD_TYPE(UpgradeButton)
 public:
  std::string upgrade;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> priceText;
  // Shown with the price, hidden once nothing is left to buy.
  engine::Ref<engine::SceneObject> priceTag;
  // The picture of coins still missing (a locked coin), shown for a moment when the coins do not reach.
  engine::Ref<engine::SceneObject> missingCoins;
};

}  // namespace game
