// The menu scenes on a headless engine with the game's own content: a private data folder (with the
// privacy policy accepted unless a test says otherwise), a fresh navigator, and a stand-in for the
// customization scene that records the node it is handed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/SceneDelegate.h"
#include "game/core/ScreenManager.h"
#include "tests/support/EngineFixture.h"

namespace scenes_test {

// The controller of the stand-in scene.
class NextSceneProbe : public game::SceneDelegate {
  DD_TYPE(NextSceneProbe)
 public:
  engine::Routine OnSceneLoaded(game::SceneNodePtr sceneNode) override {
    received.push_back(sceneNode);
    co_await engine::NextFrame();
  }
  static inline std::vector<game::SceneNodePtr> received;
};

class MenuSceneTest : public testing_support::EngineTest {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    _contentRoot = engine::ContentRoot::Path();
    engine::ContentRoot::SetPath(std::string(DD_SOURCE_DIR) + "/content");
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-scenes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dataDir = pattern;
    engine::PersistentData::SetPath(_dataDir);
    engine::Preferences::Open(_dataDir);
    engine::Preferences::SetInt("POLICY_STATUS", 1);
    game::SceneBuilder::ResetForNewRun();
    NextSceneProbe::received.clear();
    engine::AssetStore::Get();
    // The stand-in takes the place of the real customization scene.
    engine::BuildList& builds = engine::SceneManager::Get().Builds();
    std::vector<engine::BuildList::Entry> others;
    for (const auto& e : builds.Entries())
      if (e.name != "CarCustomizationScene") others.push_back(e);
    builds.Clear();
    for (auto& e : others) builds.Add(e);
    builds.Add({"CarCustomizationScene", 50, std::string(DD_FIXTURES) + "/NextSceneProbe.json"});
  }
  void TearDown() override {
    EngineTest::TearDown();
    game::SceneBuilder::ResetForNewRun();
    NextSceneProbe::received.clear();
    engine::ContentRoot::SetPath(_contentRoot);
    engine::PersistentData::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  // Steps frames until the condition holds; false once both the frame limit and a few real seconds
  // have passed without it (loads finish on a worker thread, in real time).
  bool FramesUntil(const std::function<bool()>& done, int limit = 900) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < limit || std::chrono::steady_clock::now() - start < std::chrono::seconds(5); ++i) {
      if (done()) return true;
      runtime->Step();
    }
    return done();
  }
  // A finger down and up again on the named object (a path below an active object, as scripts name them).
  void Tap(const std::string& name) {
    engine::SceneObject* o = engine::InputScript::FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    std::optional<engine::Vec2> at = engine::ScreenLocation::Of(*o);
    ASSERT_TRUE(at) << name;
    TapAt(*at);
  }
  void TapAt(engine::Vec2 at) {
    engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, at, 0, 1, 1});
    Frames(1);
    engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, at, 0, 1, 1});
    Frames(1);
  }
  // A finger laid down at one point, drawn to another over a few frames and lifted there.
  void Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 6) {
    engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, from, 0, 1, 1});
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      engine::Input::Push({engine::InputEvent::Kind::TouchMove, engine::Key::Unknown, at, 0, 1, 1});
      Frames(1);
    }
    engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, to, 0, 1, 1});
    Frames(1);
  }
  void PressBack() {
    engine::Input::Push({engine::InputEvent::Kind::KeyDown, engine::Key::Escape, {}, 0});
    Frames(1);
    engine::Input::Push({engine::InputEvent::Kind::KeyUp, engine::Key::Escape, {}, 0});
    Frames(1);
  }
  static std::string ActiveSceneName() { return engine::Runtime::Get().ActiveScene().Name(); }
  // A scene change through the navigator has finished: no load and no screen change running.
  static bool Settled() {
    return !game::SceneBuilder::IsLoading() && !game::ScreenManager::IsSettingScreen() &&
           !game::ScreenManager::current();
  }

  // The game as it starts: the home scene with the root object, handed to its controller.
  void StartAtHome() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
    Frames(3);
    ASSERT_NE(game::GameManager::Instance(), nullptr);
  }
  // From home to the given built-in scene, as a player's forward change does.
  void GoTo(const std::string& scene) {
    game::SceneBuilder::SaveSceneNode();
    game::GameManager::Instance()->StartRoutine(game::LoadingScreen::LoadScene(game::MakeSceneNode(scene, false)));
    ASSERT_TRUE(FramesUntil([&] { return ActiveSceneName() == scene && Settled(); }));
  }

 private:
  std::string _contentRoot;
  std::string _dataDir;
};

}  // namespace scenes_test
