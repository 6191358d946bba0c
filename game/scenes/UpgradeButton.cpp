/*
 * Registers the upgrade entry as a record and binds its stored field names to members, so that the
 * scene can fill one in.
 */
#include "game/scenes/UpgradeButton.h"

namespace game {

DD_REGISTER_RECORD(UpgradeButton)
void UpgradeButton::Describe(engine::TypeBuilder<UpgradeButton>& t) {
  t.Field("upgrade", &UpgradeButton::upgrade)
      .Field("button", &UpgradeButton::button)
      .Field("levelText", &UpgradeButton::levelText)
      .Field("priceText", &UpgradeButton::priceText)
      .Field("priceTag", &UpgradeButton::priceTag)
      .Field("missingCoins", &UpgradeButton::missingCoins);
}

}  // namespace game
