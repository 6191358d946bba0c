// Into a distance course from level selection and out again through its panels and the back action,
// on the game's own content. A panel stops time; leaving must let it run again and must not be caught
// by the course's own later checks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/driving/GameManagers.h"
#include "game/scenes/LevelSelectScene.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {
namespace {

using game::GameManagers;

class DistanceCourseFlowTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    ASSERT_TRUE(engine::ProjectSettings::Load());  // the cars and the road have layers of their own
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    MenuSceneTest::TearDown();
  }
  static GameManagers* Course() { return engine::Runtime::FindObjectOfType<GameManagers>(); }
  static bool Shown(const std::string& name) {
    engine::SceneObject* o = engine::Runtime::FindByName(name);
    return o && o->ActiveInHierarchy();
  }
  // Home → level selection → the first course, as a player gets there.
  void EnterTheFirstCourse() {
    StartAtHome();
    GoTo("LevelSelectionScene");
    auto* levels = engine::Runtime::FindObjectOfType<game::LevelSelectScene>();
    ASSERT_NE(levels, nullptr);
    levels->content->Owner().GetChild(0).GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HillsCourse" && Settled() && Course(); }))
        << ActiveSceneName() << " " << testing::PrintToString(log.Lines());
    ASSERT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  }
  // Runs the tank dry: the try-again panel comes 3 s later and stops time.
  void LoseOnFuel() {
    Course()->TotalFuel = 0.1f;
    ASSERT_TRUE(FramesUntil([] { return Shown("LosePanel"); }, 600));
    ASSERT_EQ(engine::Time::timeScale(), 0);
  }
};

TEST_F(DistanceCourseFlowTest, RetryDrivesTheCourseAgainWithTimeRunning) {
  EnterTheFirstCourse();
  EXPECT_EQ(engine::Preferences::GetInt("SelectedLevel"), 1);
  LoseOnFuel();
  engine::Ref<GameManagers> lost(Course());
  Tap("RetryButton");
  Tap("RetryButton");  // further taps on the way out do nothing more
  Frames(15);
  Tap("RetryButton");
  Tap("HomeButton");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  ASSERT_TRUE(FramesUntil([&] { return !lost && Course() && Settled(); }));
  // The old course's pending checks (one per fuel tick) did not stop time while the course reloaded.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(Shown("LosePanel"));
  EXPECT_EQ(ActiveSceneName(), "HillsCourse");
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  Frames(300);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(DistanceCourseFlowTest, HomeFromThePanelReturnsToTheHomeSceneWithAnEmptyBackStack) {
  EnterTheFirstCourse();
  LoseOnFuel();
  log.Clear();
  Tap("HomeButton");
  Frames(3);
  Tap("HomeButton");
  Tap("RetryButton");
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
  Frames(4 * 60);
  EXPECT_EQ(log.Count("is ready"), 1u);
  EXPECT_EQ(ActiveSceneName(), "HomeScene");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Frames(300);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The little car on the distance bar moves with the best distance, from the start to the finish.
TEST_F(DistanceCourseFlowTest, TheBarsCarMovesWithTheDistance) {
  EnterTheFirstCourse();
  engine::SceneObject* handle = engine::InputScript::FindObject("DitanceSlider/HandleArea/Handle");
  ASSERT_NE(handle, nullptr);
  auto* rect = handle->GetComponent<engine::RectTransform>();
  engine::SceneObject* car = engine::Runtime::FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  for (float share : {0.25f, 0.5f, 0.9f}) {
    SCOPED_TRACE(share);
    car->GetComponent<engine::RigidBody2D>()->SetKinematic(true);
    car->GetTransform().SetPosition({Course()->levelLength * share, 10, 0});
    Frames(2);
    EXPECT_NEAR(rect->anchorMin().x, share, 0.02f);
  }
}

TEST_F(DistanceCourseFlowTest, BackFromACourseAboutToBeLostReturnsToLevelSelection) {
  EnterTheFirstCourse();
  // The tank ran dry a moment ago: the loss is due in under 3 s, while the loading screen moves.
  Course()->TotalFuel = 0.1f;
  Frames(30);
  ASSERT_TRUE(Course()->fuelFinished);
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 1u);
}

}  // namespace
}  // namespace scenes_test
