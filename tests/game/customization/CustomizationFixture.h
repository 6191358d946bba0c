// The garage scene on a headless engine with the game's own content, plus a small test car whose
// collider reaches past its body on the right. A private content folder holds the game's content
// and the test car; a private data folder holds the saved pictures. Input goes through the real
// pointer path: mouse events queued for the next frame.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/SceneBuilder.h"
#include "game/customization/CarCustomizationScene.h"
#include "game/customization/CarUIManager.h"
#include "game/customization/DraableHandler.h"
#include "game/customization/Draggable.h"
#include "game/customization/PaintScreen.h"
#include "game/customization/UIController.h"
#include "game/customization/WheelMouseOver.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"
#include "tests/support/EngineFixture.h"

namespace customization_test {

namespace fs = std::filesystem;

// Hosts navigator routines in tests that run without the game's root object.
class RoutineHost : public engine::Behaviour {
  DD_TYPE(RoutineHost)
};

class CustomizationTest : public testing_support::EngineTest {
 protected:
  static inline const std::string TEST_CAR = "c0570000000000000000000000000001";
  static inline const std::string TEST_CUSTOMIZATION = "c0570000000000000000000000000002";

  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "dd-garage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    MakeContent(_root / "content");
    _contentRoot = engine::ContentRoot::Path();
    engine::ContentRoot::SetPath((_root / "content").string());
    engine::PersistentData::SetPath((_root / "data").string());
    engine::Preferences::Open((_root / "data").string());
    ResetStatics();
    ASSERT_TRUE(engine::ProjectSettings::Load());
    engine::AssetStore::Get();
  }
  void TearDown() override {
    EngineTest::TearDown();
    _host.Reset();  // a reference into the runtime just gone
    ResetStatics();
    engine::Layers::ResetToBuiltIn();
    engine::ContentRoot::SetPath(_contentRoot);
    engine::PersistentData::SetPath("");
    std::error_code ec;
    fs::remove_all(_root, ec);
  }
  static void ResetStatics() {
    game::SceneBuilder::ResetForNewRun();
    game::SpritePaint::DECAL_SPRITE = false;
    game::DraableHandler::DRAG_STARTED = false;
    game::WheelMouseOver::ISMOUSEOVERONWHEEL = false;
    game::WheelMouseOver::WheelObject.Reset();
    engine::Input::Reset();
  }

  // The game's content, with the test car and its customization data added to the catalogue.
  static void MakeContent(const fs::path& content) {
    fs::path source = fs::path(DD_SOURCE_DIR) / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "catalog.json")
        fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    fs::create_directory_symlink(fs::path(DD_FIXTURES), content / "fixtures");
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(source / "catalog.json"), nullptr, true, true);
    catalog["assets"].push_back({{"guid", TEST_CAR},
                                 {"address", "fixtures/TestCar.json"},
                                 {"type", "template"},
                                 {"file", "fixtures/TestCar.json"}});
    catalog["assets"].push_back({{"guid", TEST_CUSTOMIZATION},
                                 {"address", "fixtures/TestCarCustomization.json"},
                                 {"type", "data"},
                                 {"file", "fixtures/TestCarCustomization.json"}});
    std::ofstream(content / "catalog.json") << catalog.dump(1);
  }

  // Steps frames until the condition holds; false once both the frame limit and a few real seconds
  // have passed without it (loads finish on a worker thread, in real time).
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < limit || std::chrono::steady_clock::now() - start < std::chrono::seconds(5); ++i) {
      if (done()) return true;
      runtime->Step();
    }
    return done();
  }

  // The scene is ready: car spawned, screens set up, bottles made, the car's first frame done.
  bool Ready(game::CarCustomizationScene* scene) {
    if (!scene || !scene->CarObj()) return false;
    auto* ui = scene->Owner().GetComponentInChildren<game::UIController>(true);
    auto* paint = scene->Owner().GetComponentInChildren<game::PaintScreen>(true);
    auto* car = scene->CarUIManager();
    return ui && ui->CurrentScreen() && paint && paint->content && paint->content->ChildCount() > 0 && car &&
           car->propsParent;
  }

  // Opened on its own: the scene spawns its authored default car.
  game::CarCustomizationScene& OpenDirectly() {
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene(game::CarCustomizationScene::SCENE_ID));
    auto* scene = engine::Runtime::FindObjectOfType<game::CarCustomizationScene>();
    EXPECT_TRUE(FramesUntil([&] { return Ready(scene); }));
    return *scene;
  }
  // Entered through the navigator with a payload, as the car selection enters it.
  game::CarCustomizationScene& OpenWith(nlohmann::json payload) {
    if (!_host) {
      engine::SceneObject& o = engine::SceneObject::Create("Host");
      engine::KeepAcrossLoads(o);
      _host = &o.AddComponent<RoutineHost>();
    }
    game::SceneNodePtr node = game::MakeSceneNode(game::CarCustomizationScene::SCENE_ID, false);
    node->data = std::move(payload);
    _host->StartRoutine(game::SceneBuilder::LoadSceneAsync(node));
    game::CarCustomizationScene* scene = nullptr;
    EXPECT_TRUE(FramesUntil([&] {
      scene = engine::Runtime::FindObjectOfType<game::CarCustomizationScene>();
      return !game::SceneBuilder::IsLoading() && Ready(scene);
    }));
    return *scene;
  }
  game::CarCustomizationScene& OpenWithTestCar() { return OpenWith("[" + TEST_CUSTOMIZATION + "]"); }

  template <class T>
  static T& Find() {
    T* found = engine::Runtime::FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  static engine::SceneObject& Named(const std::string& path) {
    engine::SceneObject* o = engine::Runtime::FindByName(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  // Screen points, in pixels from the bottom left.
  static engine::Vec2 ScreenOf(const engine::SceneObject& o) {
    auto at = engine::ScreenLocation::Of(o);
    EXPECT_TRUE(at.has_value()) << o.Path();
    return at.value_or(engine::Vec2{});
  }
  static engine::Vec2 ScreenOfWorld(game::CarCustomizationScene& scene, engine::Vec2 world) {
    return scene.gameCamera->WorldToScreenPoint({world.x, world.y, 0}).xy();
  }

  void Press(engine::Vec2 at) {
    engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, at, 0});
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, at, 0});
    Frames(1);
  }
  void MoveTo(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
    for (int i = 1; i <= steps; ++i) {
      engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, at, 0});
      Frames(1);
    }
  }
  void Release(engine::Vec2 at) {
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, at, 0});
    Frames(1);
  }
  void Tap(engine::Vec2 at) {
    Press(at);
    Release(at);
  }
  void Tap(const engine::SceneObject& o) { Tap(ScreenOf(o)); }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    Press(from);
    MoveTo(from, to);
    Release(to);
  }
  void Key(engine::Key key) {
    engine::Input::Push({engine::InputEvent::Kind::KeyDown, key, {}, 0});
    Frames(1);
    engine::Input::Push({engine::InputEvent::Kind::KeyUp, key, {}, 0});
    Frames(1);
  }

  // Pixels of a paint buffer that hold any paint.
  static int PaintedPixels(const game::Paintable& p) {
    int n = 0;
    for (engine::Color32 c : p.bufferTex->Pixels()) n += c.a != 0;
    return n;
  }

  // Runs the navigator's routines, as the root object does in the game.
  engine::Ref<RoutineHost> _host;

 private:
  fs::path _root;
  std::string _contentRoot;
};

}  // namespace customization_test
