/*
 * Runs a distance course: burns fuel on a timer, follows how far the player has driven, pays coins
 * at distance marks and ends in a win or a loss. The start routine reads the saved coins, finds
 * the player, restores the marks reached earlier on the selected level and then becomes the fuel
 * loop; OnFrame measures nothing until Started is set. Coins and marks are saved as they are
 * earned, so a lost run keeps them. Both endings show a menu and set the time scale to 0.
 */
#include "game/driving/GameManagers.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/storage/Preferences.h"

namespace game {

DD_REGISTER_COMPONENT(GameManagers)
void GameManagers::Describe(engine::TypeBuilder<GameManagers>& t) {
  t.Field("DistanceTXT", &GameManagers::DistanceTXT)
      .Field("CoinTXT", &GameManagers::CoinTXT)
      .Field("FuelTXT", &GameManagers::FuelTXT)
      .Field("LastRecord", &GameManagers::LastRecord)
      .Field("FuelSlider", &GameManagers::FuelSlider)
      .Field("DitanceSlider", &GameManagers::DitanceSlider)
      .Field("TotalFuel", &GameManagers::TotalFuel)
      .Field("FuelTime", &GameManagers::FuelTime)
      .Field("FuelVal", &GameManagers::FuelVal)
      .Field("coinSound", &GameManagers::coinSound)
      .Field("coinAwardedBox", &GameManagers::coinAwardedBox)
      .Field("awardedText", &GameManagers::awardedText)
      .Field("awardAnimator", &GameManagers::awardAnimator)
      .Field("youWinMenu", &GameManagers::youWinMenu)
      .Field("youLostMenu", &GameManagers::youLostMenu)
      .Field("levelLength", &GameManagers::levelLength)
      .Field("winnerAwardedCoins", &GameManagers::winnerAwardedCoins);
}

// Each mark is paid only inside its own stretch and only after the one before it; the last one's
// stretch begins at the default course length, so it is paid in the frame the course is won.
const GameManagers::Mark GameManagers::MARKS[8] = {
    {500, &GameManagers::c500, nullptr, 500, 1000, 1000, "1000 Coins Awarded"},
    {1000, &GameManagers::c1000, &GameManagers::c500, 1000, 1500, 2000, "2000 Coins Awarded"},
    {1500, &GameManagers::c1500, &GameManagers::c1000, 1500, 2000, 3000, "3000 Coins Awarded"},
    {2000, &GameManagers::c2000, &GameManagers::c1500, 2000, 2500, 4000, "4000 Coins Awarded"},
    {2500, &GameManagers::c2500, &GameManagers::c2000, 2500, 3000, 5000, "5000 Coins Awarded"},
    {3000, &GameManagers::c3000, &GameManagers::c2500, 3000, 3500, 6000, "6000 Coins Awarded"},
    {3500, &GameManagers::c3500, &GameManagers::c3000, 3500, 4000, 7000, "7000 Coins Awarded"},
    {4000, &GameManagers::c4000, &GameManagers::c3500, 3700, 4500, 8000, "8000 Coins Awarded"},
};

// Mark and level are joined without a separator: mark 500 on level 2 is stored as "c5002". Saved
// records are found by this exact form.
std::string GameManagers::MarkKey(int mark, int level) { return "c" + std::to_string(mark) + std::to_string(level); }

void GameManagers::OnFirstFrame() { StartRoutine(StartRoutine_()); }

engine::Routine GameManagers::StartRoutine_() {
  Coins = engine::Preferences::GetInt(COINS_KEY, 0);
  ShowCoins();
  co_await engine::EndOfFrame();

  // Looked up only after the first frame has ended, because the car is placed during that frame.
  if (engine::SceneObject* found = engine::Runtime::FindWithTag(PLAYER_TAG)) player = &found->GetTransform();
  Started = true;
  int level = engine::Preferences::GetInt(SELECTED_LEVEL_KEY, 0);
  // MARKS runs in ascending order, so the label ends on the furthest mark reached. Nothing waits
  // between Started and the end of this loop, so OnFrame cannot pay a mark whose saved flag is
  // still unread.
  for (const Mark& m : MARKS) {
    if (engine::Preferences::GetInt(MarkKey(m.mark, level), 0) != REACHED) continue;
    this->*m.flag = true;
    if (LastRecord) LastRecord->text = "Record:" + std::to_string(m.mark);
  }
  co_await FuelLoop();
}

engine::Routine GameManagers::FuelLoop() {
  for (;;) {
    co_await engine::Seconds(FuelTime);
    TotalFuel -= FuelVal;
    if (FuelSlider) FuelSlider->SetValue(TotalFuel);
    if (TotalFuel >= 0 && FuelTXT) FuelTXT->text = std::to_string(static_cast<int>(std::floor(TotalFuel)));
    // Exactly 0 is still shown and still drives; only a value below it counts as empty. With 1
    // left and a FuelVal of 1, the first tick shows 0 and the second gives -1, which leaves the
    // label at 0 and starts the loss check.
    if (TotalFuel < 0) {
      fuelFinished = true;
      StartFuelFinish();
    }
  }
}

void GameManagers::OnFrame() {
  if (!Started) return;
  // The car may be gone (a course left half-built); nothing is measured then.
  if (!player) return;
  float x = player->position().x;
  CheckMarks(x);
  // DistanceTemp is the furthest point so far, so rolling back does not lower the label or the
  // slider.
  if (x >= DistanceTemp) {
    if (DistanceTXT) DistanceTXT->text = std::to_string(static_cast<int>(std::floor(x)));
    DistanceTemp = x;
    if (DitanceSlider) DitanceSlider->SetValue(x);
  }
}

// Pays a mark when its flag is unset, the mark before it is set and x lies in [from, to). Flags
// restored from earlier runs count too: with 500 and 1000 saved, reaching 1500 pays just that
// mark's 3000 coins. A mark set in this pass can unlock the next at once, as at x = 3750, where
// 3500 and then 4000 are paid.
void GameManagers::CheckMarks(float x) {
  for (const Mark& m : MARKS) {
    if (this->*m.flag) continue;
    if (m.needs && !(this->*m.needs)) continue;
    if (x < m.from || x >= m.to) continue;
    Award(m);
    this->*m.flag = true;
    engine::Preferences::SetInt(MarkKey(m.mark, engine::Preferences::GetInt(SELECTED_LEVEL_KEY, 0)), REACHED);
    if (LastRecord) LastRecord->text = "Record:" + std::to_string(m.mark);
    if (m.mark == 4000) {
      if (youWinMenu) youWinMenu->SetActive(true);
      AddCoin(winnerAwardedCoins);
      MakePlayerKinematic();
    }
  }
  // Tested apart from the marks, so a replay with all of them already paid still ends in a win.
  if (x >= levelLength) Win();
}

void GameManagers::Award(const Mark& mark) {
  AddCoin(mark.coins);
  if (coinAwardedBox) coinAwardedBox->SetActive(true);
  if (awardAnimator) awardAnimator->SetBool(AWARD_PARAMETER, true);
  if (awardedText) awardedText->text = mark.text;
  StartRoutine(BannerRoutine());
}

// The banner and the coin bounce keep the clock of the screen, not the course's: the last mark's banner
// and the winner's coins come with the win, which stops the course's time, and must not stay frozen
// half way (a banner that never leaves, a coin total left stretched).
engine::Routine GameManagers::BannerRoutine() {
  co_await engine::SecondsRealtime(BANNER_SECONDS);
  if (awardAnimator) awardAnimator->SetBool(AWARD_PARAMETER, false);
  co_await engine::SecondsRealtime(BANNER_SECONDS);
  if (coinAwardedBox) coinAwardedBox->SetActive(false);
}

void GameManagers::Win() {
  if (youWinMenu) youWinMenu->SetActive(true);
  MakePlayerKinematic();
  engine::Time::SetTimeScale(0);
}

void GameManagers::MakePlayerKinematic() {
  engine::SceneObject* found = engine::Runtime::FindWithTag(PLAYER_TAG);
  if (!found) return;
  if (auto* body = found->GetComponent<engine::RigidBody2D>()) body->SetKinematic(true);
}

void GameManagers::AddCoin(int value) {
  StartRoutine(CoinBounce());
  if (CoinTXT) {
    engine::Transform& t = CoinTXT->GetTransform();
    engine::Vec3 s = t.localScale();
    t.SetLocalScale({s.x, s.y + COIN_BOUNCE, s.z});
  }
  if (coinSound) coinSound->Play();
  Coins = engine::Mathf::SaturatingAdd(Coins, value);
  ShowCoins();
  engine::Preferences::SetInt(COINS_KEY, Coins);
}

// Takes off the amount AddCoin put on instead of restoring a fixed scale, so overlapping bounces
// add up and still return to the starting height.
engine::Routine GameManagers::CoinBounce() {
  co_await engine::SecondsRealtime(COIN_BOUNCE_SECONDS);
  if (!CoinTXT) co_return;
  engine::Transform& t = CoinTXT->GetTransform();
  engine::Vec3 s = t.localScale();
  t.SetLocalScale({s.x, s.y - COIN_BOUNCE, s.z});
}

void GameManagers::AddFuel(float value) {
  if (coinSound) coinSound->Play();
  // The value replaces what is left instead of adding to it: 30 left and a value of 100 gives 100.
  // Slider and label follow at the next fuel tick.
  TotalFuel = value;
}

void GameManagers::ShowCoins() {
  if (CoinTXT) CoinTXT->text = std::to_string(Coins);
}

void GameManagers::StartDead() { StartRoutine(LossCheck(&GameManagers::isDead)); }
void GameManagers::StartFuelFinish() { StartRoutine(LossCheck(&GameManagers::fuelFinished)); }

// The flag is passed as a member pointer and read after the wait, so a roof contact that has
// cleared isDead by then costs nothing.
engine::Routine GameManagers::LossCheck(bool GameManagers::*flag) {
  co_await engine::Seconds(LOSS_CHECK_SECONDS);
  if (!(this->*flag)) co_return;
  if (youLostMenu) youLostMenu->SetActive(true);
  engine::Time::SetTimeScale(0);
}

}  // namespace game
