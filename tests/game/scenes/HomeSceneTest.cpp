#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/AudioSystem.h"
#include "game/scenes/CarSelectScene.h"
#include "game/scenes/HomeScene.h"
#include "game/screens/PrivacyPolicyScreen.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {
namespace {

class HomeSceneTest : public MenuSceneTest {
 protected:
  static game::HomeScene* Home() { return engine::Runtime::FindObjectOfType<game::HomeScene>(); }
  void TapPlay() { Tap("HomeScene/Play"); }
  static bool EffectPlaying() {
    engine::SceneObject* sfx = engine::Runtime::FindByName("SFXPlayer");
    return sfx && sfx->GetComponent<engine::AudioSource>()->IsPlaying();
  }
  static size_t StackSize() { return game::SceneBuilder::sceneStack().size(); }
};

TEST_F(HomeSceneTest, PlayTransitionClicksPushesAnimatesThenChangesAfterItsWait) {
  StartAtHome();
  // The click sound's key arrives with its load.
  ASSERT_TRUE(FramesUntil([] { return Home()->onClickSFX == "menus/sound/click.wav"; }, 600));
  ASSERT_TRUE(FramesUntil([] { return game::AudioSystem::Instance() && !EffectPlaying(); }, 600));

  const float clickedAt = engine::Time::time();
  TapPlay();
  EXPECT_TRUE(EffectPlaying());
  ASSERT_EQ(StackSize(), 1u);
  EXPECT_EQ(game::SceneBuilder::sceneStack().top()->sceneId, "HomeScene");
  EXPECT_TRUE(Home()->onPlayAnimator->IsInState("onPlay"));

  // No loading screen before 2.1 s have passed; then one comes.
  Frames(static_cast<int>(game::HomeScene::PLAY_TRANSITION_SECONDS / FRAME) - 4);
  EXPECT_EQ(game::LoadingScreen::Current(), nullptr);
  EXPECT_FALSE(game::SceneBuilder::IsLoading());
  ASSERT_TRUE(FramesUntil([] { return game::LoadingScreen::Current() != nullptr; }, 600));
  EXPECT_GE(engine::Time::time() - clickedAt, game::HomeScene::PLAY_TRANSITION_SECONDS - FRAME / 2);

  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene" && Settled(); }));
  EXPECT_EQ(game::SceneBuilder::CurrentSceneNode()->sceneId, "CarSelectionScene");
  EXPECT_TRUE(game::SceneBuilder::CurrentSceneNode()->data.is_null());
  // The back button comes with the first forward change.
  EXPECT_TRUE(game::GameManager::Instance()->backButton->ActiveSelf());
}

// Children double-tap: taps after the first, quick or a little later, during the play transition or
// while the loading screen covers home, start nothing more.
TEST_F(HomeSceneTest, RepeatedTapsStartOneTransitionAndOneChange) {
  StartAtHome();
  // Each round starts at home again: every visit has a change of its own.
  for (int gap : {0, 3, 15, 60, 150}) {
    SCOPED_TRACE(gap);
    log.Clear();
    TapPlay();
    Frames(gap);
    TapPlay();
    Tap("HomeScene/Car");
    EXPECT_EQ(StackSize(), 1u);
    ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene" && Settled(); }));
    Frames(4 * 60);  // long enough for a second change to have shown itself
    EXPECT_EQ(ActiveSceneName(), "CarSelectionScene");
    EXPECT_EQ(log.Count("SceneBuilder: CarSelectionScene is ready, back stack 1"), 1u);
    EXPECT_EQ(log.Count("is ready"), 1u);
    EXPECT_EQ(StackSize(), 1u);
    PressBack();
    ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
  }
}

// Only the play button and the car start the game; the sky, the sun and the title do not.
TEST_F(HomeSceneTest, OnlyThePlayButtonAndTheCarStartTheGame) {
  StartAtHome();
  struct Case {
    const char* target;
    bool starts;
  };
  for (Case c : {Case{"HomeScene/Sun", false}, Case{"HomeScene/Title", false}, Case{"sky", false},
                 Case{"HomeScene/Play", true}, Case{"HomeScene/Car", true}}) {
    SCOPED_TRACE(c.target);
    if (std::string(c.target) == "sky") {
      TapAt({30, 250});  // above the mountain button, below the title
    } else {
      Tap(c.target);
    }
    Frames(static_cast<int>(game::HomeScene::PLAY_TRANSITION_SECONDS / FRAME) + 10);
    EXPECT_EQ(StackSize(), c.starts ? 1u : 0u);
    // The loading screen's template loads in real time, so it may take a little longer on a busy machine.
    if (c.starts) {
      EXPECT_TRUE(FramesUntil([] { return game::LoadingScreen::Current() != nullptr; }));
    } else {
      EXPECT_EQ(game::LoadingScreen::Current(), nullptr);
      EXPECT_FALSE(game::LoadingScreen::IsChangingScene());
    }
    ASSERT_TRUE(FramesUntil(Settled));
    EXPECT_EQ(ActiveSceneName(), c.starts ? "CarSelectionScene" : "HomeScene");
    if (c.starts) {
      PressBack();
      ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
    }
  }
}

TEST_F(HomeSceneTest, BackDuringThePlayTransitionIsIgnored) {
  StartAtHome();
  TapPlay();
  Frames(30);
  game::GameManager::Instance()->OnBack();  // the home node just pushed stays
  EXPECT_EQ(StackSize(), 1u);
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene" && Settled(); }));
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_TRUE(game::GameManager::Instance()->backButton->ActiveSelf());
}

TEST_F(HomeSceneTest, BackToHomeRunsTheWakeAgainWithTheSoundsAlreadyLoaded) {
  StartAtHome();
  GoTo("CarSelectionScene");
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
  // The new controller has its key at once, from the library.
  EXPECT_EQ(Home()->onClickSFX, "menus/sound/click.wav");
  // GoTo() pushed the home node and the back action took it off again.
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_FALSE(game::GameManager::Instance()->backButton->ActiveSelf());
  EXPECT_EQ(game::SceneBuilder::CurrentSceneDelegate(), Home());
}

TEST_F(HomeSceneTest, ConsentIsCheckedOnTheFirstShowOfTheRunOnly) {
  // The fixture stores the policy as accepted, so the key must go before home loads.
  engine::Preferences::DeleteKey(game::PrivacyPolicyScreen::POLICY_STATUS);
  StartAtHome();
  ASSERT_TRUE(
      FramesUntil([] { return engine::Runtime::FindObjectOfType<game::PrivacyPolicyScreen>() != nullptr; }, 120));
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<game::PrivacyPolicyScreen>().size(), 1u);

  // Accepted, then home again through the back stack: no second check.
  engine::Runtime::FindObjectOfType<game::PrivacyPolicyScreen>()->Play();
  ASSERT_TRUE(FramesUntil(Settled));
  // Removed again so that a second check would have a reason to show the screen; otherwise its
  // absence below would prove nothing.
  engine::Preferences::DeleteKey(game::PrivacyPolicyScreen::POLICY_STATUS);
  GoTo("CarSelectionScene");
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
  Frames(120);
  EXPECT_EQ(engine::Runtime::FindObjectOfType<game::PrivacyPolicyScreen>(), nullptr);
}

}  // namespace
}  // namespace scenes_test
