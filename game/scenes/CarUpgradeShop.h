// The car row and the upgrade shop of level selection: a tap on a car chooses it for the distance
// courses; the chosen car's three upgrades show their level and the coin price of the next step, and a
// tap buys that step with coins. Too few coins shows the missing coins as a picture (a locked coin that
// pops up over the button), with a gentle sound and a shake of the button, nothing to read; nothing left
// to buy gives the sound and the shake. The coin total shows at the top.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/UpgradeButton.h"

namespace game {

class CarUpgradeShop : public engine::Behaviour {
  DD_TYPE(CarUpgradeShop)
 public:
  static inline const std::string COINS_KEY = "Coins";
  static inline const std::string SELECTED_CAR_KEY = "SelectedCar";
  static constexpr float SHAKE_SECONDS = 0.4f;
  static constexpr float SHAKE_DISTANCE = 14;
  static constexpr float SHAKE_TURNS = 4;
  // How long the locked coin stays up, and how long it takes to pop to its size.
  static constexpr float MISSING_COINS_SECONDS = 1.5f;
  static constexpr float MISSING_COINS_POP_SECONDS = 0.2f;

  void OnWake() override;
  void OnFirstFrame() override;

  // The car buttons' index is the car number.
  void SelectCar(int car);
  // Buys the next step of upgrades[index] for the chosen car; false (and nothing changes) when the
  // coins do not reach or the upgrade is full.
  bool Buy(int index);
  int SelectedCar() const { return _selected; }
  // The stored level of an upgrade of the chosen car.
  int Level(const std::string& upgrade) const;

  std::vector<engine::Ref<engine::Button>> carButtons;
  std::vector<UpgradeButton> upgrades;
  // prices[n] buys the step from level n to n + 1; an upgrade has prices.size() + 1 levels.
  std::vector<int> prices;
  engine::Ref<engine::Text> coinText;
  // The chosen car's scale, relative to the others; the others are dimmed by this colour.
  float chosenScale = 1.15f;
  engine::Color otherCarColor{0.55f, 0.55f, 0.65f, 1};
  std::string buySFX;
  std::string denySFX;

 private:
  void Refresh();
  void Play(const std::string& key);
  engine::Routine Shake(engine::Ref<engine::Button> button);
  engine::Routine ShowMissingCoins(engine::Ref<engine::SceneObject> picture);

  int _selected = 0;
  // Buttons shaking now; a tap meanwhile does not start a second shake from a moved place.
  std::vector<engine::Ref<engine::Button>> _shaking;
  // How many taps asked for each locked coin now up: the last one's time counts.
  std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> _missingShown;
};

}  // namespace game
