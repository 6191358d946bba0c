// Runs a distance course: counts the best distance the player's car has reached, drains the fuel over
// time, pays coins at every 500 units of distance and records on the device which marks were reached in
// the selected course. The course is won at its length and lost when the fuel runs out or the car lies
// on its roof.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class GameManagers : public engine::Behaviour {
  DD_TYPE(GameManagers)
 public:
  static inline const std::string COINS_KEY = "Coins";
  static inline const std::string SELECTED_LEVEL_KEY = "SelectedLevel";
  static inline const std::string PLAYER_TAG = "Player";
  static inline const std::string AWARD_PARAMETER = "Award";
  // A mark counts as reached when its record holds this value.
  static constexpr int REACHED = 3;
  static constexpr float BANNER_SECONDS = 3;
  static constexpr float LOSS_CHECK_SECONDS = 3;
  static constexpr float COIN_BOUNCE = 0.7f;
  static constexpr float COIN_BOUNCE_SECONDS = 0.03f;

  // The record key of a mark in a course: "c" + mark + level, "c500" + "2" for example.
  static std::string MarkKey(int mark, int level);

  void OnFirstFrame() override;
  void OnFrame() override;
  void AddCoin(int value);
  void AddFuel(float value);
  void StartDead();
  void StartFuelFinish();

  engine::Ref<engine::Text> DistanceTXT;
  engine::Ref<engine::Text> CoinTXT;
  engine::Ref<engine::Text> FuelTXT;
  engine::Ref<engine::Text> LastRecord;
  engine::Ref<engine::Slider> FuelSlider;
  engine::Ref<engine::Slider> DitanceSlider;
  engine::Ref<engine::Transform> player;
  bool Started = false;
  float TotalFuel = 100;
  float FuelTime = 0.17f;
  float FuelVal = 0.3f;
  int Coins = 0;
  engine::Ref<engine::AudioSource> coinSound;
  engine::Ref<engine::SceneObject> coinAwardedBox;
  engine::Ref<engine::Text> awardedText;
  engine::Ref<engine::Animator> awardAnimator;
  engine::Ref<engine::SceneObject> youWinMenu;
  engine::Ref<engine::SceneObject> youLostMenu;
  float levelLength = 3700;
  int winnerAwardedCoins = 30000;
  float DistanceTemp = 0;
  bool c500 = false;
  bool c1000 = false;
  bool c1500 = false;
  bool c2000 = false;
  bool c2500 = false;
  bool c3000 = false;
  bool c3500 = false;
  bool c4000 = false;
  bool isDead = false;
  bool fuelFinished = false;

 private:
  struct Mark {
    int mark;
    bool GameManagers::*flag;
    bool GameManagers::*needs;  // nullptr for the first mark
    float from;
    float to;
    int coins;
    const char* text;
  };
  static const Mark MARKS[8];

  engine::Routine StartRoutine_();
  engine::Routine FuelLoop();
  engine::Routine BannerRoutine();
  engine::Routine CoinBounce();
  engine::Routine LossCheck(bool GameManagers::*flag);
  void CheckMarks(float x);
  void Award(const Mark& mark);
  void ShowCoins();
  void Win();
  void MakePlayerKinematic();
};

}  // namespace game
