/*
 * Lets a car be chosen and coins be spent on its upgrades, with preferences holding the coins, the
 * choice and the levels. Waking wires the buttons, so a tap reaches SelectCar or Buy; both save
 * what they changed and then call Refresh, which redraws the whole shop from _selected and the
 * stored values. A refused purchase writes nothing and starts routines that animate over several
 * frames. Those routines share _shaking and _missingShown with later taps, so repeated taps do not
 * fight over one object.
 */
#include "game/scenes/CarUpgradeShop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(CarUpgradeShop)
void CarUpgradeShop::Describe(engine::TypeBuilder<CarUpgradeShop>& t) {
  t.Field("carButtons", &CarUpgradeShop::carButtons)
      .Field("upgrades", &CarUpgradeShop::upgrades)
      .Field("prices", &CarUpgradeShop::prices)
      .Field("coinText", &CarUpgradeShop::coinText)
      .Field("chosenScale", &CarUpgradeShop::chosenScale)
      .Field("otherCarColor", &CarUpgradeShop::otherCarColor)
      .Field("buySFX", &CarUpgradeShop::buySFX)
      .Field("denySFX", &CarUpgradeShop::denySFX);
}

void CarUpgradeShop::OnWake() {
  engine::Ref<CarUpgradeShop> self(this);
  if (AudioSystem* audio = AudioSystem::Instance()) {
    // The loaded clip's key replaces the field's value, and Play passes on whatever the field
    // holds by then. The handle is tested first because the shop may be gone when the load ends.
    audio->LoadAudioClip(buySFX, [self](const std::string& key) {
      if (self) self->buySFX = key;
    });
    audio->LoadAudioClip(denySFX, [self](const std::string& key) {
      if (self) self->denySFX = key;
    });
  }
  for (size_t i = 0; i < carButtons.size(); ++i) {
    if (!carButtons[i]) continue;
    // Copied for the listener, as i moves on. Empty entries are skipped but still count, so the
    // other cars keep their numbers.
    int car = static_cast<int>(i);
    carButtons[i]->onClick.AddListener([self, car] {
      if (self) self->SelectCar(car);
    });
  }
  for (size_t i = 0; i < upgrades.size(); ++i) {
    if (!upgrades[i].button) continue;
    int index = static_cast<int>(i);
    upgrades[i].button->onClick.AddListener([self, index] {
      if (self) self->Buy(index);
    });
  }
  // A stored car number that no longer names a car falls back to the first.
  int stored = engine::Preferences::GetInt(SELECTED_CAR_KEY, 0);
  // With three cars, a stored 5 or -1 selects car 0; the preference itself stays as it is until a
  // car is tapped.
  _selected = stored >= 0 && stored < static_cast<int>(carButtons.size()) ? stored : 0;
  Refresh();
}

// Again once every button has woken, so that nothing set up after this shop's wake hides the choice.
void CarUpgradeShop::OnFirstFrame() { Refresh(); }

int CarUpgradeShop::Level(const std::string& upgrade) const {
  // The key is the upgrade's name followed by the car number, so every car has levels of its own.
  // With three prices a stored 7 reads as 3, which counts as full.
  int level = engine::Preferences::GetInt(upgrade + std::to_string(_selected), 0);
  return std::clamp(level, 0, static_cast<int>(prices.size()));
}

void CarUpgradeShop::SelectCar(int car) {
  if (car < 0 || car >= static_cast<int>(carButtons.size())) return;
  _selected = car;
  engine::Preferences::SetInt(SELECTED_CAR_KEY, car);
  engine::Preferences::Save();
  Play(buySFX);
  Refresh();
}

bool CarUpgradeShop::Buy(int index) {
  if (index < 0 || index >= static_cast<int>(upgrades.size())) return false;
  const UpgradeButton& entry = upgrades[index];
  int level = Level(entry.upgrade);
  int coins = engine::Preferences::GetInt(COINS_KEY, 0);
  bool full = level >= static_cast<int>(prices.size());
  // Full is tested first because prices has no entry at that level. With prices 10 and 20, level 1
  // needs 20 coins: exactly 20 buys, 15 is refused, and level 2 is full.
  if (full || coins < prices[level]) {
    Play(denySFX);
    if (entry.button) StartRoutine(Shake(entry.button));
    if (!full && entry.missingCoins) StartRoutine(ShowMissingCoins(entry.missingCoins));
    return false;
  }
  // Both values are set before the one save: 25 coins at level 1 with a price of 20 become 5 coins
  // at level 2.
  engine::Preferences::SetInt(COINS_KEY, coins - prices[level]);
  engine::Preferences::SetInt(entry.upgrade + std::to_string(_selected), level + 1);
  // Coins are spent for good: the purchase is on the device at once, whatever happens next.
  engine::Preferences::Save();
  Play(buySFX);
  Refresh();
  return true;
}

void CarUpgradeShop::Refresh() {
  for (size_t i = 0; i < carButtons.size(); ++i) {
    engine::Button* button = carButtons[i].Get();
    if (!button) continue;
    bool chosen = static_cast<int>(i) == _selected;
    float s = chosen ? chosenScale : 1.0f;
    button->GetTransform().SetLocalScale({s, s, 1});
    if (auto* image = button->GetComponent<engine::UIImage>())
      image->color = chosen ? engine::Color::White() : otherCarColor;
  }
  for (const UpgradeButton& entry : upgrades) {
    int level = Level(entry.upgrade);
    bool full = level >= static_cast<int>(prices.size());
    if (entry.levelText) entry.levelText->text = std::to_string(level);
    if (entry.priceText) entry.priceText->text = full ? "" : std::to_string(prices[level]);
    if (entry.priceTag) entry.priceTag->SetActive(!full);
  }
  if (coinText) coinText->text = std::to_string(engine::Preferences::GetInt(COINS_KEY, 0));
}

void CarUpgradeShop::Play(const std::string& key) {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(key);
}

// A short side-to-side wobble that settles back where the button was.
engine::Routine CarUpgradeShop::Shake(engine::Ref<engine::Button> button) {
  auto* rect = button ? dynamic_cast<engine::RectTransform*>(&button->GetTransform()) : nullptr;
  if (!rect) co_return;
  // This comes before the position is read, since a button in mid-shake is away from its resting
  // place.
  for (auto& b : _shaking)
    if (b == button) co_return;
  std::erase_if(_shaking, [](const engine::Ref<engine::Button>& b) { return !b; });
  _shaking.push_back(button);
  engine::Ref<engine::RectTransform> target(rect);
  engine::Vec2 home = rect->anchoredPosition();
  for (float t = 0; t < SHAKE_SECONDS; t += engine::Time::unscaledDeltaTime()) {
    if (!target) co_return;
    float fade = 1 - t / SHAKE_SECONDS;
    // Four full swings that shrink evenly to nothing: at 0.025 s the sine is 1 and fade 0.9375,
    // which gives 13.125 units to the right.
    float dx = SHAKE_DISTANCE * fade * std::sin(2 * std::numbers::pi_v<float> * SHAKE_TURNS * t / SHAKE_SECONDS);
    target->SetAnchoredPosition({home.x + dx, home.y});
    co_await engine::NextFrame();
  }
  // The loop ends without drawing its last instant, so the exact resting place is set here.
  if (target) target->SetAnchoredPosition(home);
  std::erase_if(_shaking, [&button](const engine::Ref<engine::Button>& b) { return !b || b == button; });
}

// The locked coin pops up to its size, stays a moment and goes; a tap meanwhile keeps it up longer.
engine::Routine CarUpgradeShop::ShowMissingCoins(engine::Ref<engine::SceneObject> picture) {
  std::erase_if(_missingShown, [](const auto& entry) { return !entry.first; });
  int mine = 1;
  bool known = false;
  for (auto& [shown, count] : _missingShown) {
    if (shown != picture) continue;
    // Each tap takes the next number, and a routine whose number is no longer the latest gives way
    // below.
    mine = ++count;
    known = true;
  }
  if (!known) _missingShown.emplace_back(picture, mine);
  picture->SetActive(true);
  // This reference is only good while the picture lives, hence the test of picture after each
  // wait.
  engine::Transform& t = picture->GetTransform();
  for (float s = 0; s < MISSING_COINS_SECONDS; s += engine::Time::unscaledDeltaTime()) {
    if (!picture) co_return;
    // Past its size and back, as a sticker pressed on.
    float k = std::min(1.0f, s / MISSING_COINS_POP_SECONDS);
    // Grows from 0.3 to 1.2 in the first 0.2 s, then shrinks to 1 by 0.4 s; at 0.3 s it is 1.1.
    float scale = k < 1 ? 0.3f + 0.9f * k : 1.0f;
    if (k >= 1 && s < 2 * MISSING_COINS_POP_SECONDS)
      scale = 1.2f - 0.2f * (s - MISSING_COINS_POP_SECONDS) / MISSING_COINS_POP_SECONDS;
    t.SetLocalScale({scale, scale, 1});
    co_await engine::NextFrame();
    for (auto& [shown, count] : _missingShown)
      if (shown == picture && count != mine) co_return;  // a later tap shows it now
  }
  if (!picture) co_return;
  t.SetLocalScale({1, 1, 1});
  picture->SetActive(false);
  // Forgetting the picture makes the next tap count from 1 again.
  std::erase_if(_missingShown, [&picture](const auto& entry) { return !entry.first || entry.first == picture; });
}

}  // namespace game
