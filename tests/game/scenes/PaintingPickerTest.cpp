// Home's brush button and the picker of the painting scenes, tapped with a finger through the pointer
// event system on the game's own content.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/ScreenLocation.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/PaintingPicker.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {
namespace {

// Each test starts at home, opens the picker with the brush button and then leaves it by back, by
// a tap beside the pictures or by choosing one. The checks read the navigator's shared state: the
// active scene, the back stack and the back button. Rounds within a test reuse the same run, so
// each must end at home with an empty stack before the next begins.
class PaintingPickerTest : public MenuSceneTest {
 protected:
  void OpenPicker() {
    Tap("PaintButton");
    ASSERT_TRUE(FramesUntil([] {
      // Settled() cannot serve here, as it stays false while any screen is current, the open
      // picker included.
      return dynamic_cast<game::PaintingPicker*>(game::ScreenManager::current()) &&
             !game::ScreenManager::IsSettingScreen();
    }));
  }
  static size_t StackSize() { return game::SceneBuilder::sceneStack().size(); }
  static bool Closed() { return !game::PaintingPicker::IsShown() && Settled(); }
};

TEST_F(PaintingPickerTest, TheBrushButtonOpensThePickerAndNotThePlayTransition) {
  StartAtHome();
  OpenPicker();
  EXPECT_EQ(StackSize(), 0u);  // no play transition behind it
  // 180 frames are 3 s at 60 a second, longer than the 2.1 s play transition, so one started by
  // the same tap would have shown its loading screen by now.
  Frames(3 * 60);
  EXPECT_EQ(ActiveSceneName(), "HomeScene");
  EXPECT_EQ(game::LoadingScreen::Current(), nullptr);
}

TEST_F(PaintingPickerTest, BackOrATapBesideThePicturesClosesThePickerAndHomeStays) {
  StartAtHome();
  for (bool byBack : {true, false}) {
    SCOPED_TRACE(byBack ? "back" : "tap beside");
    OpenPicker();
    if (byBack) {
      PressBack();
    } else {
      TapAt({320, 30});  // the dimmed backdrop below the pictures
    }
    ASSERT_TRUE(FramesUntil(Closed));
    // A scene change set off by the closing input would only show after its wait.
    Frames(3 * 60);
    EXPECT_EQ(ActiveSceneName(), "HomeScene");
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_FALSE(game::GameManager::Instance()->backButton->ActiveSelf());
  }
}

TEST_F(PaintingPickerTest, EachPictureOpensItsSceneWithTheBackButtonHome) {
  StartAtHome();
  struct Choice {
    const char* picture;
    const char* scene;
  };
  for (Choice c : {Choice{"ColoringChoice", "ColoringScene"}, Choice{"StampChoice", "StampPaintingScene"}}) {
    SCOPED_TRACE(c.scene);
    OpenPicker();
    Tap(std::string("PaintingPicker/Panel/") + c.picture);
    Tap(std::string("PaintingPicker/Panel/") + c.picture);  // a second tap while the change runs
    ASSERT_TRUE(FramesUntil([&] { return ActiveSceneName() == c.scene && Settled(); }));
    // One entry, the home node: a second push from the repeated tap would make it 2.
    EXPECT_EQ(StackSize(), 1u);
    EXPECT_EQ(game::SceneBuilder::sceneStack().top()->sceneId, "HomeScene");
    EXPECT_TRUE(game::GameManager::Instance()->backButton->ActiveSelf());

    Tap("BackButton");
    ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_FALSE(game::GameManager::Instance()->backButton->ActiveSelf());
  }
}

}  // namespace
}  // namespace scenes_test
