// The car row and upgrade shop of level selection, on the game's own scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/scenes/CarUpgradeShop.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {
namespace {

using engine::Preferences;
using game::CarUpgradeShop;

class CarUpgradeShopTest : public MenuSceneTest {
 protected:
  // Level selection with the given coins stored, its start panel put away.
  CarUpgradeShop& Shop(int coins) {
    // Stored before the scene is loaded, so that the shop starts with these coins. The same goes
    // for the levels and the selected car that tests set before calling this.
    Preferences::SetInt("Coins", coins);
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
    Frames(2);
    CarUpgradeShop* shop = engine::Runtime::FindObjectOfType<CarUpgradeShop>();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }
  static engine::SceneObject& Find(const std::string& name) {
    engine::SceneObject* o = engine::Runtime::FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static void Tap(const std::string& name) { Find(name).GetComponent<engine::Button>()->Press(); }
  static std::string TextOf(const std::string& path) {
    engine::SceneObject& o = Find(path);
    return o.GetComponent<engine::Text>()->text;
  }
  // Searches below the given button because the three upgrades use the same child names, which a
  // search by name over the whole scene could not tell apart.
  static std::string LabelBelow(const std::string& button, const std::string& child) {
    return Find(button).GetTransform().Find(child)->GetComponent<engine::Text>()->text;
  }
};

TEST_F(CarUpgradeShopTest, ABuyThatTheCoinsReachSpendsThemAndRaisesThatCarsLevelOnly) {
  // Each row: coins held, the car chosen, upgrade, its stored level; then whether it is bought.
  const struct {
    int coins;
    int car;
    const char* button;
    const char* key;
    // The level before the tap, from 0 to 4, where 4 is the full upgrade.
    int level;
    bool bought;
  } cases[] = {
      {5000, 0, "EngineUpgrade", "Engine", 0, true},         {2000, 2, "SpeedUpgrade", "Speed", 0, true},
      {1999, 2, "SpeedUpgrade", "Speed", 0, false},          {4999, 1, "SuspensionUpgrade", "Suspension", 1, false},
      {5000, 1, "SuspensionUpgrade", "Suspension", 1, true}, {99999, 3, "EngineUpgrade", "Engine", 4, false},
      {0, 3, "EngineUpgrade", "Engine", 0, false},
  };
  // Indexed by the level held before the buy. With 5000 coins, the step from level 1 costs
  // prices[1] = 5000 and leaves 0, while 1999 coins are one short of the first step.
  const int prices[] = {2000, 5000, 10000, 20000};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " car " + std::to_string(c.car) + " coins " + std::to_string(c.coins));
    // Clears the levels left by the row before, on which the check of the other cars depends.
    Preferences::DeleteAll();
    // Upgrade name and car index together, such as "Speed2" for the third car.
    std::string key = c.key + std::to_string(c.car);
    Preferences::SetInt(key, c.level);
    Preferences::SetInt("SelectedCar", c.car);
    CarUpgradeShop& shop = Shop(c.coins);
    ASSERT_EQ(shop.SelectedCar(), c.car);
    Tap(c.button);
    // The price is read only for a buy that goes through, as level 4 has no entry in the table.
    int spent = c.bought ? prices[c.level] : 0;
    EXPECT_EQ(Preferences::GetInt("Coins"), c.coins - spent);
    EXPECT_EQ(Preferences::GetInt(key), c.level + (c.bought ? 1 : 0));
    EXPECT_EQ(TextOf("Coins"), std::to_string(c.coins - spent));
    // The other cars' levels stay as they were.
    for (int other = 0; other < 4; ++other) {
      if (other == c.car) continue;
      // Asks for the key rather than the value, so even a 0 written for another car would be
      // noticed.
      EXPECT_FALSE(Preferences::HasKey(c.key + std::to_string(other)));
    }
    EXPECT_EQ(LabelBelow(c.button, "LevelBadge/Level"), std::to_string(c.level + (c.bought ? 1 : 0)));
  }
}

TEST_F(CarUpgradeShopTest, TheLabelsShowEachLevelAndTheNextPriceAndAFullUpgradeHidesItsPrice) {
  Preferences::SetInt("Engine1", 4);
  Preferences::SetInt("Speed1", 2);
  Preferences::SetInt("SelectedCar", 1);
  Shop(0);
  EXPECT_EQ(LabelBelow("EngineUpgrade", "LevelBadge/Level"), "4");
  // Level 4 has no next price, so the whole tag is hidden rather than left with an old number.
  EXPECT_FALSE(Find("EngineUpgrade").GetTransform().Find("PriceTag")->Owner().ActiveSelf());
  EXPECT_EQ(LabelBelow("SpeedUpgrade", "LevelBadge/Level"), "2");
  // Level 2 pays the third price, 10000. The suspension has no stored level for this car, which
  // counts as 0 and shows 2000.
  EXPECT_EQ(LabelBelow("SpeedUpgrade", "PriceTag/Price"), "10000");
  EXPECT_EQ(LabelBelow("SuspensionUpgrade", "PriceTag/Price"), "2000");

  // Another car: its own levels.
  Tap("Car0");
  EXPECT_EQ(LabelBelow("EngineUpgrade", "LevelBadge/Level"), "0");
  // The tag hidden for the full engine of car 1 has to come back for a car that can still buy.
  EXPECT_TRUE(Find("EngineUpgrade").GetTransform().Find("PriceTag")->Owner().ActiveSelf());
  EXPECT_EQ(LabelBelow("SpeedUpgrade", "PriceTag/Price"), "2000");
}

TEST_F(CarUpgradeShopTest, ARefusedBuyShakesTheButtonAndItSettlesWhereItWas) {
  Shop(100);
  auto* rect = dynamic_cast<engine::RectTransform*>(&Find("SpeedUpgrade").GetTransform());
  ASSERT_NE(rect, nullptr);
  // Taken before the first tap, while the button is at rest.
  engine::Vec2 home = rect->anchoredPosition();
  Tap("SpeedUpgrade");
  Frames(4);
  EXPECT_NE(rect->anchoredPosition().x, home.x);
  // The second shake starts with the button off its place. If it took that spot as its home, the
  // button would settle there and the checks below would fail.
  Tap("SpeedUpgrade");  // tapped again mid-shake
  Frames(60);
  EXPECT_EQ(rect->anchoredPosition().x, home.x);
  EXPECT_EQ(rect->anchoredPosition().y, home.y);
  EXPECT_EQ(Preferences::GetInt("Coins"), 100);
}

// Coins that do not reach show as a picture: the locked coin pops up over the tapped upgrade and goes
// again; a buy the coins reach, or an upgrade with nothing left to buy, shows none.
TEST_F(CarUpgradeShopTest, TooFewCoinsShowTheLockedCoinOverTheUpgradeForAMoment) {
  struct Case {
    const char* what;
    int coins;
    int speedLevel;
    bool locked;
  };
  for (Case c : {Case{"too few coins", 100, 0, true}, Case{"enough coins", 5000, 0, false},
                 Case{"nothing left to buy", 100000, 4, false}}) {
    SCOPED_TRACE(c.what);
    Preferences::SetInt("Speed0", c.speedLevel);
    Preferences::SetInt("SelectedCar", 0);
    Shop(c.coins);
    engine::SceneObject& picture = Find("SpeedUpgrade").GetTransform().Find("MissingCoins")->Owner();
    EXPECT_FALSE(picture.ActiveSelf());
    MenuSceneTest::Tap("SpeedUpgrade");
    EXPECT_EQ(picture.ActiveSelf(), c.locked);
    EXPECT_FALSE(Find("EngineUpgrade").GetTransform().Find("MissingCoins")->Owner().ActiveSelf());
    if (!c.locked) continue;
    EXPECT_EQ(Preferences::GetInt("Coins"), c.coins);
    Frames(30);
    EXPECT_FLOAT_EQ(picture.GetTransform().localScale().x, 1);
    // A second tap while it shows keeps it up from then on.
    Frames(30);
    MenuSceneTest::Tap("SpeedUpgrade");
    Frames(70);
    EXPECT_TRUE(picture.ActiveSelf());
    Frames(30);
    EXPECT_FALSE(picture.ActiveSelf());
  }
}

TEST_F(CarUpgradeShopTest, TheCarRowStoresTheChoiceAndHighlightsOnlyTheChosenCar) {
  Preferences::SetInt("SelectedCar", 9);  // a car that no longer exists
  CarUpgradeShop& shop = Shop(0);
  // Only cars 0 to 3 exist, so the stored 9 falls back to the first car.
  EXPECT_EQ(shop.SelectedCar(), 0);
  Tap("Car3");
  EXPECT_EQ(Preferences::GetInt("SelectedCar"), 3);
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& car = Find("Car" + std::to_string(i));
    bool chosen = i == 3;
    // Scale and colour are checked for all four cars, so a highlight left on the earlier choice is
    // caught too.
    EXPECT_EQ(car.GetTransform().localScale().x, chosen ? shop.chosenScale : 1.0f) << i;
    EXPECT_EQ(car.GetComponent<engine::UIImage>()->color == engine::Color::White(), chosen) << i;
  }
  // Coming back, the stored car is still the chosen one.
  CarUpgradeShop& again = Shop(0);
  EXPECT_EQ(again.SelectedCar(), 3);
}

}  // namespace
}  // namespace scenes_test
