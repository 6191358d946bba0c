/*
 * Follows a click on the home scene from sound, back-stack push and animation through a timed wait
 * to car selection, and checks what a second click or a back action does inside that wait. Two
 * more tests return home and check that sounds are kept and consent is not asked again. Clicks go
 * straight to the controller's handler, without the pointer system. StartAtHome() has to come
 * first, since the helpers need a live controller and the root object.
 */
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
  // Looked up anew on each call, because every load of the home scene brings a new controller.
  static game::HomeScene* Home() { return engine::Runtime::FindObjectOfType<game::HomeScene>(); }
  static void Click() { Home()->OnPointerClick(engine::PointerEventData{}); }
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
  // Silence first, so that a playing effect after the click can come from nothing but the click.
  ASSERT_TRUE(FramesUntil([] { return game::AudioSystem::Instance() && !EffectPlaying(); }, 600));

  const float clickedAt = engine::Time::time();
  Click();
  // No frame has been stepped since the click: sound, push and animation all happen inside the
  // handler itself.
  EXPECT_TRUE(EffectPlaying());
  ASSERT_EQ(StackSize(), 1u);
  EXPECT_EQ(game::SceneBuilder::sceneStack().top()->sceneId, "HomeScene");
  EXPECT_TRUE(Home()->onPlayAnimator->IsInState("onPlay"));

  // No loading screen before 2.1 s have passed; then one comes.
  Frames(static_cast<int>(game::HomeScene::PLAY_TRANSITION_SECONDS / FRAME) - 3);
  // At 60 frames a second 2.1 s is about 126 frames; stopping three short leaves room for
  // rounding.
  EXPECT_EQ(game::LoadingScreen::Current(), nullptr);
  EXPECT_FALSE(game::SceneBuilder::IsLoading());
  ASSERT_TRUE(FramesUntil([] { return game::LoadingScreen::Current() != nullptr; }, 600));
  // Half a frame of tolerance absorbs float error in the summed time.
  EXPECT_GE(engine::Time::time() - clickedAt, game::HomeScene::PLAY_TRANSITION_SECONDS - FRAME / 2);

  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene" && Settled(); }));
  EXPECT_EQ(game::SceneBuilder::CurrentSceneNode()->sceneId, "CarSelectionScene");
  EXPECT_TRUE(game::SceneBuilder::CurrentSceneNode()->data.is_null());
  // The back button comes with the first forward change.
  EXPECT_TRUE(game::GameManager::Instance()->backButton->ActiveSelf());
}

TEST_F(HomeSceneTest, SecondClickDuringTheWaitPushesAgainAndChangesTwice) {
  StartAtHome();
  Click();
  // Half a second, well inside the 2.1 s wait of the first click.
  Frames(30);
  Click();
  EXPECT_EQ(StackSize(), 2u);

  // The first change arrives and the second one runs after it, into car selection again.
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "CarSelectionScene"; }));
  engine::SceneObject* first = &engine::Runtime::FindObjectOfType<game::CarSelectScene>()->Owner();
  // Both arrivals have the same scene name, so the reference going empty is what tells the second
  // load from the first.
  engine::Ref<engine::SceneObject> firstRef(first);
  ASSERT_TRUE(FramesUntil([&] { return !firstRef && ActiveSceneName() == "CarSelectionScene" && Settled(); }));
  EXPECT_NE(engine::Runtime::FindObjectOfType<game::CarSelectScene>(), nullptr);
  // Each push was made at its click, so the second arrival adds nothing.
  EXPECT_EQ(StackSize(), 2u);
}

TEST_F(HomeSceneTest, BackDuringThePlayTransitionIsIgnored) {
  StartAtHome();
  Click();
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
