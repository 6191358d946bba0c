#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameStartManager.h"
#include "game/scenes/LevelSelectScene.h"
#include "tests/game/scenes/MenuSceneFixture.h"

namespace scenes_test {
namespace {

using game::LevelSelectScene;

class LevelSelectSceneTest : public MenuSceneTest {
 protected:
  static LevelSelectScene* Levels() { return engine::Runtime::FindObjectOfType<LevelSelectScene>(); }
  static int ButtonCount() { return Levels()->content->Owner().ChildCount(); }
  static engine::Button& LevelButtonAt(int i) {
    return *Levels()->content->Owner().GetChild(i).GetComponent<engine::Button>();
  }
  // The catalogue with the level as an addressable scene played by the stand-in controller.
  // A content folder of links to the real content, with the probe scene beside them and catalogued
  // as "Level" (the catalogue names only files inside its content folder).
  void CatalogueTheLevel(const std::string& dataDir) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(dataDir) / "content";
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(engine::ContentRoot::Path()))
      if (entry.path().filename() != "catalog.json")
        fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename());
    fs::copy_file(std::string(DD_FIXTURES) + "/NextSceneProbe.json", root / "NextSceneProbe.json");
    std::ifstream in(engine::ContentRoot::Resolve("catalog.json"));
    nlohmann::json catalog = nlohmann::json::parse(in, nullptr, true, true);
    catalog["assets"].push_back({{"guid", "f00dcafef00dcafef00dcafef00dcafe"},
                                 {"address", "Level"},
                                 {"type", "scene"},
                                 {"file", "NextSceneProbe.json"}});
    std::ofstream((root / "catalog.json").string()) << catalog.dump();
    engine::ContentRoot::SetPath(root.string());
    ASSERT_TRUE(engine::AssetStore::Get().LoadCatalog("catalog.json"));
  }
};

TEST_F(LevelSelectSceneTest, TemplateIsFetchedOnceARunAndTheButtonsAreMadeOnEveryVisit) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  ASSERT_EQ(LevelSelectScene::LevelButtonPrefab(), nullptr);
  EXPECT_EQ(ButtonCount(), 0);
  ASSERT_TRUE(FramesUntil([] { return ButtonCount() == 3; }, 600));
  auto prefab = LevelSelectScene::LevelButtonPrefab();
  ASSERT_NE(prefab, nullptr);
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& button = Levels()->content->Owner().GetChild(i);
    EXPECT_NE(button.GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(button.GetComponentInChildren<engine::Text>()->text, std::to_string(i + 1));
  }

  // The second visit has its template already: the buttons are there before any frame has passed.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  EXPECT_EQ(ButtonCount(), 3);
  EXPECT_EQ(LevelSelectScene::LevelButtonPrefab(), prefab);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LevelButtonAt(i).onClick.ListenerCount(), 1u);
}

TEST_F(LevelSelectSceneTest, ALevelButtonStartsItsLevelWithThisScenesPayloadAndBackReturnsHere) {
  CatalogueTheLevel(engine::PersistentData::Path());
  StartAtHome();
  game::SceneBuilder::SaveSceneNode();
  auto node = game::MakeSceneNode("LevelSelectionScene", false);
  node->data = {{"mode", "distance"}};
  game::GameManager::Instance()->StartRoutine(game::LoadingScreen::LoadScene(node));
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  ASSERT_EQ(ButtonCount(), 3);

  LevelButtonAt(1).Press();
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  EXPECT_EQ(game::SceneBuilder::sceneStack().top(), node);
  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }));
  const game::SceneNodePtr& level = NextSceneProbe::received[0];
  EXPECT_EQ(level->sceneId, "Level");
  EXPECT_TRUE(level->isAddressable);
  EXPECT_EQ(level->data, node->data);
  EXPECT_NE(level, node);

  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  EXPECT_EQ(ButtonCount(), 3);
}

TEST_F(LevelSelectSceneTest, ALevelThatIsNotThereLeavesThePlayerHere) {
  StartAtHome();
  GoTo("LevelSelectionScene");
  LevelButtonAt(0).Press();
  ASSERT_TRUE(FramesUntil([] { return game::SceneBuilder::IsLoading(); }, 300));
  ASSERT_TRUE(FramesUntil(Settled));
  EXPECT_TRUE(log.Contains("Asset address \"Level\" is not in the catalogue"));
  EXPECT_EQ(ActiveSceneName(), "LevelSelectionScene");
  EXPECT_NE(Levels(), nullptr);
}

TEST_F(LevelSelectSceneTest, AnEmptyListMakesNoButtonsAndTheSceneStaysUntilBack) {
  engine::SceneManager::Get().Builds().Add({"EmptyLevels", 51, std::string(DD_FIXTURES) + "/LevelSelectionEmpty.json"});
  StartAtHome();
  GoTo("EmptyLevels");
  EXPECT_EQ(ButtonCount(), 0);
  Frames(120);
  EXPECT_EQ(ActiveSceneName(), "EmptyLevels");
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
}

TEST_F(LevelSelectSceneTest, TheStartPanelsCarButtonHidesThePanel) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  game::GameStartManager* start = engine::Runtime::FindObjectOfType<game::GameStartManager>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->StartPanel->ActiveSelf());
  start->StartPanel->GetComponentInChildren<engine::Button>()->Press();
  EXPECT_FALSE(start->StartPanel->ActiveSelf());
}

}  // namespace
}  // namespace scenes_test
