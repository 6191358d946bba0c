#include "engine/core/MainThread.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScreenLocation.h"
#include "engine/ui/UIImage.h"
#include "game/core/AudioSystem.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneNode.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

using game::GameOverScreen;

class GameOverTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // As a level does: reached through navigation, so it can be reloaded and left.
    Run(game::SceneBuilder::LoadSceneAsync(game::MakeSceneNode("ScreensDemo")));
    ASSERT_TRUE(FramesUntil([] { return !game::SceneBuilder::IsLoading() && game::SceneBuilder::CurrentSceneNode(); }));
    Frames(5);
  }
  static GameOverScreen* Screen() { return GameOverScreen::Current(); }
  bool ShowGameOver() {
    Run(GameOverScreen::ShowScreen());
    return FramesUntil([] { return Screen() && Current() == Screen() && Idle(); });
  }
  // What the root object does for sounds it lists: loaded before any screen wants them.
  bool PreloadSounds() {
    auto& proto = Prototype<GameOverScreen>(GameOverScreen::ADDRESS);
    int pending = 0;
    for (const std::string& id : {proto.onStartSFX, proto.onEndSFX, proto.onClickSFX}) {
      ++pending;
      game::AudioSystem::Instance()->LoadAudioClip(id, [&pending](const std::string&) { --pending; });
    }
    return FramesUntil([&] { return pending == 0; });
  }
  static engine::Ref<engine::SceneObject> Demo() { return engine::Runtime::FindByName("ScreensDemo"); }
  // The level scene was loaded again behind the loading screen, which has left.
  bool SceneReloaded(engine::Ref<engine::SceneObject> before) {
    bool covered = false;
    bool done = FramesUntil([&] {
      covered = covered || (game::LoadingScreen::Current() && Current() == game::LoadingScreen::Current());
      return covered && !before && Demo() && !Current() && Idle();
    });
    return done;
  }
};

TEST_F(GameOverTest, TheStartSoundPlaysOnceItsLoadHasCompleted) {
  struct Case {
    const char* name;
    bool preloaded;
    bool firstPlays;
  };
  // The root object loads the game-over sounds with its interface sounds, so even the run's first game
  // over has them; once loaded, a sound stays in the audio system's library for the run.
  const Case cases[] = {{"loaded with the root's interface sounds", false, true}, {"preloaded again", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameOverScreen::ResetForNewRun();
    if (c.preloaded) {
      ASSERT_TRUE(PreloadSounds());
    }
    Frames(90);  // earlier sounds have faded
    int before = Voices();
    ASSERT_TRUE(ShowGameOver());
    EXPECT_EQ(Voices() > before, c.firstPlays);
    EXPECT_TRUE(Screen()->IsActive());
    EXPECT_EQ(Screen()->Owner().Parent(), &game::ScreenManager::Canvas()->Owner());  // on the overlay canvas

    // The next game over of the run has every key at once.
    Frames(90);
    EXPECT_EQ(GameOverScreen::StartKey(), "screens/sound/fanfare.wav");
    EXPECT_EQ(GameOverScreen::EndKey(), "screens/sound/slide_down.wav");
    EXPECT_EQ(GameOverScreen::ClickKey(), "menus/sound/click.wav");
    before = Voices();
    ASSERT_TRUE(ShowGameOver());
    EXPECT_GT(Voices(), before);
    game::ScreenManager::SetScreen(nullptr);
    ASSERT_TRUE(FramesUntil([] { return !Screen() && Idle(); }));
  }
}

TEST_F(GameOverTest, ASecondGameOverReusesTheTemplateAndLoadsNoSounds) {
  ASSERT_TRUE(ShowGameOver());
  ASSERT_TRUE(FramesUntil([] { return !GameOverScreen::StartKey().empty(); }));
  engine::Ref<GameOverScreen> first = Screen();
  // Were the second screen to load its sounds, this id would fail and clear the key.
  Prototype<GameOverScreen>(GameOverScreen::ADDRESS).onStartSFX = "screens/sound/none.wav";
  ASSERT_TRUE(ShowGameOver());
  EXPECT_NE(Screen(), first.Get());
  Frames(30);
  EXPECT_EQ(GameOverScreen::StartKey(), "screens/sound/fanfare.wav");
  EXPECT_FALSE(log.Contains("none.wav"));
  EXPECT_FALSE(first);  // replaced and gone
}

TEST_F(GameOverTest, HomeButtonAndBackKeyLeaveTheLevelWithTheBackSound) {
  ASSERT_TRUE(PreloadSounds());
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "home button");
    game::SceneBuilder::SaveSceneNode();  // the scene the level was entered from
    ASSERT_EQ(game::SceneBuilder::sceneStack().size(), 1u);
    ASSERT_TRUE(ShowGameOver());
    engine::Ref<GameOverScreen> screen = Screen();
    engine::Ref<engine::SceneObject> demo = Demo();
    Frames(90);
    int before = Voices();
    if (backKey) {
      TapBackKey();
    } else {
      screen->homeButton->Press();
    }
    EXPECT_GT(Voices(), before);  // the root object's back sound
    EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
    EXPECT_FALSE(screen->homeButton->interactable);
    Frames(35);
    EXPECT_FALSE(screen);  // gone within half a second of the back action
    EXPECT_TRUE(SceneReloaded(demo));
  }
}

// The buttons tapped with a finger two or three times, 0.05 s or 0.25 s apart: one change each time,
// arriving at the depth of its action (the back action leaves the level for the scene below it, replay
// keeps the stack). The home button's picture shows where it leads: the garage, with the back arrow.
TEST_F(GameOverTest, RepeatedTapsOnEitherButtonStartOneChange) {
  struct Case {
    const char* button;
    int taps;
    int gapFrames;
    size_t depth;
  };
  const Case cases[] = {{"HomeButton", 2, 3, 0},
                        {"HomeButton", 3, 15, 0},
                        {"ReplayButton", 2, 3, 1},
                        {"ReplayButton", 3, 15, 1},
                        {"HomeButton", 3, 3, 0}};
  // Asset loads finish two frames after they were asked for, as in a headless run, however long a busy
  // machine's worker takes (at 60 frames a second it takes less than a frame): a tap 15 frames on
  // meets the loading screen.
  engine::MainThread::SetJobFrames(2);
  struct Restore {
    ~Restore() { engine::MainThread::SetJobFrames(0); }
  } restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.taps) + " every " + std::to_string(c.gapFrames));
    // The scene the level was entered from lies below it (replay left it there last time).
    if (game::SceneBuilder::sceneStack().empty()) game::SceneBuilder::SaveSceneNode();
    ASSERT_EQ(game::SceneBuilder::sceneStack().size(), 1u);
    ASSERT_TRUE(ShowGameOver());
    ASSERT_NE(Screen()->homeButton->GetComponent<engine::UIImage>()->sprite, nullptr);
    EXPECT_EQ(Screen()->homeButton->GetComponent<engine::UIImage>()->sprite->name, "garage_button");
    Frames(30);
    log.Clear();
    engine::SceneObject* button = engine::InputScript::FindObject(std::string("GameOverScreen/Panel/") + c.button);
    ASSERT_NE(button, nullptr);
    engine::Vec2 at = *engine::ScreenLocation::Of(*button);
    for (int i = 0; i < c.taps; ++i) {
      engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, at, 0, 1, 1});
      Frames(1);
      engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, at, 0, 1, 1});
      Frames(1 + c.gapFrames);
    }
    ASSERT_TRUE(FramesUntil([] { return !game::SceneBuilder::IsLoading() && !Current() && Idle(); }));
    Frames(4 * 60);
    EXPECT_EQ(log.Count("is ready"), 1u);
    EXPECT_EQ(log.Count("ScreensDemo is ready, back stack " + std::to_string(c.depth)), 1u);
    EXPECT_EQ(game::SceneBuilder::sceneStack().size(), c.depth);
  }
}

TEST_F(GameOverTest, ReplayPlaysTheEndSoundAsTheLoadingScreenTakesOverAndStartsTheLevelAgain) {
  ASSERT_TRUE(PreloadSounds());
  ASSERT_TRUE(ShowGameOver());
  engine::Ref<GameOverScreen> screen = Screen();
  engine::Ref<engine::SceneObject> demo = Demo();
  Frames(90);
  screen->replayButton->Press();
  screen->replayButton->Press();  // a second tap does not reload twice
  EXPECT_FALSE(screen->replayButton->interactable);
  int before = Voices();
  ASSERT_TRUE(FramesUntil([&] { return !screen || !screen->IsActive(); }));
  EXPECT_GT(Voices(), before);  // the end sound
  ASSERT_TRUE(SceneReloaded(demo));
  EXPECT_FALSE(screen);
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
  EXPECT_EQ(game::SceneBuilder::CurrentSceneNode()->sceneId, "ScreensDemo");
  EXPECT_FALSE(game::SceneBuilder::IsLoading());
}

TEST_F(GameOverTest, ATemplateWithoutSoundIdsGivesASilentScreenWithWorkingButtons) {
  auto& proto = Prototype<GameOverScreen>(GameOverScreen::ADDRESS);
  proto.onStartSFX = proto.onEndSFX = proto.onClickSFX = "";
  Frames(90);
  int before = Voices();
  ASSERT_TRUE(ShowGameOver());
  EXPECT_EQ(Voices(), before);
  EXPECT_EQ(GameOverScreen::StartKey(), "");
  engine::Ref<engine::SceneObject> demo = Demo();
  Screen()->replayButton->Press();
  EXPECT_TRUE(SceneReloaded(demo));
}

TEST_F(GameOverTest, WithoutATemplateNoScreenIsShown) {
  ASSERT_TRUE(engine::AssetStore::Get().LoadCatalog(DD_FIXTURES "/catalog_without_screens.json"));
  Run(GameOverScreen::ShowScreen());
  Frames(20);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(Current(), nullptr);
}

// Replay from a scene that was opened on its own, without navigation: the navigator has no node for it.
class GameOverReplayTest : public ScreensTest {
 protected:
  static GameOverScreen* Screen() { return GameOverScreen::Current(); }
  bool ShowGameOver() {
    Run(GameOverScreen::ShowScreen());
    return FramesUntil([] { return Screen() && Current() == Screen() && Idle(); });
  }
};

TEST_F(GameOverReplayTest, ASceneOpenedOnItsOwnIsLoadedAgainByName) {
  ASSERT_EQ(game::SceneBuilder::CurrentSceneNode(), nullptr);
  ASSERT_TRUE(ShowGameOver());
  engine::Ref<GameOverScreen> screen = Screen();
  engine::Ref<engine::SceneObject> demo = engine::Runtime::FindByName("ScreensDemo");
  screen->replayButton->Press();
  ASSERT_TRUE(FramesUntil([&] {
    return !demo && engine::Runtime::FindByName("ScreensDemo") && !Current() && Idle() &&
           !game::SceneBuilder::IsLoading();
  }));
  EXPECT_FALSE(screen);
  ASSERT_NE(game::SceneBuilder::CurrentSceneNode(), nullptr);
  EXPECT_EQ(game::SceneBuilder::CurrentSceneNode()->sceneId, "ScreensDemo");
}

TEST_F(GameOverReplayTest, WithNothingToReloadTheScreenCloses) {
  ASSERT_TRUE(ShowGameOver());
  engine::Ref<GameOverScreen> screen = Screen();
  game::SceneBuilder::ResetForNewRun();  // the navigator knows of no scene at all
  screen->replayButton->Press();
  EXPECT_TRUE(log.Contains("GameOverScreen: no scene to reload"));
  ASSERT_TRUE(FramesUntil([&] { return !screen && !Current() && Idle(); }));
  EXPECT_TRUE(engine::Runtime::FindByName("ScreensDemo"));  // the scene stays
}

}  // namespace
}  // namespace screens_test
