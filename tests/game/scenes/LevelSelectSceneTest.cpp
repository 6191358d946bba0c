#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/Preferences.h"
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
  // The two distance courses.
  static constexpr int LEVELS = 2;
  // The buttons in the list now (those of an earlier preparation are hidden on their way out).
  static std::vector<engine::SceneObject*> Buttons() {
    std::vector<engine::SceneObject*> out;
    engine::SceneObject& row = Levels()->content->Owner();
    for (int i = 0; i < row.ChildCount(); ++i)
      if (row.GetChild(i).ActiveSelf()) out.push_back(&row.GetChild(i));
    return out;
  }
  static int ButtonCount() { return static_cast<int>(Buttons().size()); }
  static engine::Button& LevelButtonAt(int i) { return *Buttons().at(i)->GetComponent<engine::Button>(); }
  // The catalogue with the courses played by the stand-in controller, or without the first course: a
  // content folder of links to the real content, with the probe scene beside them (the catalogue names
  // only files inside its content folder).
  void CatalogueTheLevel(const std::string& dataDir, bool withoutFirst = false) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(dataDir) / "content";
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(engine::ContentRoot::Path()))
      if (entry.path().filename() != "catalog.json")
        fs::create_symlink(fs::absolute(entry.path()), root / entry.path().filename());
    fs::copy_file(std::string(DD_FIXTURES) + "/NextSceneProbe.json", root / "NextSceneProbe.json");
    std::ifstream in(engine::ContentRoot::Resolve("catalog.json"));
    nlohmann::json catalog = nlohmann::json::parse(in, nullptr, true, true);
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& asset : catalog["assets"]) {
      if (asset["address"] == "HillsCourse" && withoutFirst) continue;
      if (asset["address"] == "HillsCourse" || asset["address"] == "MountainCourse") asset["file"] = "NextSceneProbe.json";
      kept.push_back(asset);
    }
    catalog["assets"] = kept;
    std::ofstream((root / "catalog.json").string()) << catalog.dump();
    engine::ContentRoot::SetPath(root.string());
    ASSERT_TRUE(engine::AssetStore::Get().LoadCatalog("catalog.json"));
  }
};

TEST_F(LevelSelectSceneTest, TemplateIsFetchedOnceARunAndTheButtonsAreMadeOnEveryVisit) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  // The load has returned but the template is still on its way, hence no prefab and no buttons
  // until frames have run.
  ASSERT_EQ(LevelSelectScene::LevelButtonPrefab(), nullptr);
  EXPECT_EQ(ButtonCount(), 0);
  ASSERT_TRUE(FramesUntil([] { return ButtonCount() == LEVELS; }, 600));
  auto prefab = LevelSelectScene::LevelButtonPrefab();
  ASSERT_NE(prefab, nullptr);
  for (int i = 0; i < LEVELS; ++i) {
    engine::SceneObject& button = *Buttons()[i];
    EXPECT_NE(button.GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(button.GetComponentInChildren<engine::Text>()->text, std::to_string(i + 1));
  }

  // The second visit has its template already: the buttons are there before any frame has passed.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  EXPECT_EQ(ButtonCount(), LEVELS);
  // The same pointer as on the first visit shows that the template was kept and not fetched again.
  EXPECT_EQ(LevelSelectScene::LevelButtonPrefab(), prefab);
  for (int i = 0; i < LEVELS; ++i) EXPECT_EQ(LevelButtonAt(i).onClick.ListenerCount(), 1u);
}

TEST_F(LevelSelectSceneTest, PreparedTwiceTheSceneHoldsOneWorkingButtonPerLevel) {
  // Needed before the press further down, which would otherwise load the real course.
  CatalogueTheLevel(engine::PersistentData::Path());
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("LevelSelectionScene"));
  ASSERT_TRUE(FramesUntil([] { return ButtonCount() == LEVELS && Settled(); }, 600));
  // A scene that prepared itself and is then handed over by the navigator as well (or twice over).
  for (int i = 0; i < 2; ++i)
    Levels()->StartRoutine(Levels()->OnSceneLoaded(game::MakeSceneNode("LevelSelectionScene", false)));
  // Counts active buttons: those of the earlier preparations are still children here, but already
  // hidden.
  EXPECT_EQ(ButtonCount(), LEVELS);
  // One frame lets the hidden buttons be destroyed; the next check counts all children, active or
  // not.
  Frames(1);
  EXPECT_EQ(Levels()->content->Owner().ChildCount(), LEVELS);
  for (int i = 0; i < LEVELS; ++i) EXPECT_EQ(LevelButtonAt(i).onClick.ListenerCount(), 1u);

  // The second course's button still starts it, and the choice is stored by its number.
  LevelButtonAt(1).Press();
  // Stored during the press, before any scene change, and counted from one: index 1 gives 2.
  EXPECT_EQ(engine::Preferences::GetInt("SelectedLevel"), 2);
  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }));
  EXPECT_EQ(NextSceneProbe::received[0]->sceneId, "MountainCourse");
}

TEST_F(LevelSelectSceneTest, HomesMountainButtonOpensLevelSelectionAndBackReturnsHome) {
  StartAtHome();
  engine::SceneObject* mountain = engine::Runtime::FindByName("LevelsButton");
  ASSERT_NE(mountain, nullptr);
  mountain->GetComponent<engine::Button>()->Press();
  mountain->GetComponent<engine::Button>()->Press();  // a second tap on the way does nothing more
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  // Two presses, yet one home node on the stack.
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 1u);
  EXPECT_EQ(ButtonCount(), LEVELS);
  // Two more seconds, in which a change started by the second tap would show itself.
  Frames(120);
  EXPECT_EQ(ActiveSceneName(), "LevelSelectionScene");
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
}

TEST_F(LevelSelectSceneTest, ALevelButtonStartsItsLevelWithThisScenesPayloadAndBackReturnsHere) {
  CatalogueTheLevel(engine::PersistentData::Path());
  StartAtHome();
  // GoTo() written out by hand, because this test needs a node with a payload and a pointer to it
  // for the comparisons below.
  game::SceneBuilder::SaveSceneNode();
  auto node = game::MakeSceneNode("LevelSelectionScene", false);
  node->data = {{"mode", "distance"}};
  game::GameManager::Instance()->StartRoutine(game::LoadingScreen::LoadScene(node));
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  ASSERT_EQ(ButtonCount(), LEVELS);

  LevelButtonAt(1).Press();
  // Home's node lies below and this scene's node on top.
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  EXPECT_EQ(game::SceneBuilder::sceneStack().top(), node);
  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }));
  const game::SceneNodePtr& level = NextSceneProbe::received[0];
  EXPECT_EQ(level->sceneId, "MountainCourse");
  EXPECT_TRUE(level->isAddressable);
  // The payload travels on in a node of its own, while the stacked node still describes level
  // selection for the way back.
  EXPECT_EQ(level->data, node->data);
  EXPECT_NE(level, node);

  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  EXPECT_EQ(ButtonCount(), LEVELS);
}

TEST_F(LevelSelectSceneTest, ALevelThatIsNotThereLeavesThePlayerHere) {
  CatalogueTheLevel(engine::PersistentData::Path(), true);
  StartAtHome();
  GoTo("LevelSelectionScene");
  // The button is there although its course is not: a missing catalogue entry comes to light when
  // the load is tried.
  LevelButtonAt(0).Press();
  // Wait for the load to begin first; Settled() could already hold right after the press and end
  // the next wait too early.
  ASSERT_TRUE(FramesUntil([] { return game::SceneBuilder::IsLoading(); }, 300));
  ASSERT_TRUE(FramesUntil(Settled));
  EXPECT_TRUE(log.Contains("Asset address \"HillsCourse\" is not in the catalogue"));
  EXPECT_EQ(ActiveSceneName(), "LevelSelectionScene");
  EXPECT_NE(Levels(), nullptr);
}

TEST_F(LevelSelectSceneTest, AnEmptyListMakesNoButtonsAndTheSceneStaysUntilBack) {
  // The build list entry lets GoTo() reach this fixture scene by name, like a built-in one.
  engine::SceneManager::Get().Builds().Add({"EmptyLevels", 51, std::string(DD_FIXTURES) + "/LevelSelectionEmpty.json"});
  // Starting at home gives the back action a node to return to.
  StartAtHome();
  GoTo("EmptyLevels");
  EXPECT_EQ(ButtonCount(), 0);
  Frames(120);
  EXPECT_EQ(ActiveSceneName(), "EmptyLevels");
  game::GameManager::Instance()->OnBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "HomeScene" && Settled(); }));
}

// Level selection opens ready to use: nothing dims it or covers the level buttons, so the child's first
// tap reaches a level. Taps after it, on the same button or the other one, change neither the level
// that loads nor the stored choice.
TEST_F(LevelSelectSceneTest, ItOpensReadyToUseAndTheFirstLevelTappedIsTheOneThatLoads) {
  CatalogueTheLevel(engine::PersistentData::Path());
  StartAtHome();
  Tap("LevelsButton");
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  ASSERT_EQ(ButtonCount(), LEVELS);
  game::GameStartManager* start = engine::Runtime::FindObjectOfType<game::GameStartManager>();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->StartPanel->ActiveInHierarchy());

  Tap("Levels/LevelButton");
  Frames(3);
  Tap("Levels/LevelButton");
  TapAt(*engine::ScreenLocation::Of(*Buttons()[1]));
  Frames(15);
  TapAt(*engine::ScreenLocation::Of(*Buttons()[1]));
  EXPECT_EQ(engine::Preferences::GetInt("SelectedLevel"), 1);
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);
  ASSERT_TRUE(FramesUntil([] { return NextSceneProbe::received.size() == 1 && Settled(); }));
  Frames(4 * 60);
  ASSERT_EQ(NextSceneProbe::received.size(), 1u);
  EXPECT_EQ(NextSceneProbe::received[0]->sceneId, "HillsCourse");
  EXPECT_EQ(game::SceneBuilder::sceneStack().size(), 2u);

  // The panel itself still hides when its car is tapped, should a scene show it.
  PressBack();
  ASSERT_TRUE(FramesUntil([] { return ActiveSceneName() == "LevelSelectionScene" && Settled(); }));
  start = engine::Runtime::FindObjectOfType<game::GameStartManager>();
  start->StartPanel->SetActive(true);
  Tap("SelectCarButton");
  EXPECT_FALSE(start->StartPanel->ActiveSelf());
}

}  // namespace
}  // namespace scenes_test
