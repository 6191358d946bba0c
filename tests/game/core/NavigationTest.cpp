// The application spine on a small content folder: the root object's wake, scene changes behind the
// loading screen, the back stack and the back action, overlay screen changes and the audio libraries.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Input.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace game;

namespace game_test {

std::vector<std::string> gTrace;

// A scene controller that records what the navigator hands it.
class ProbeScene : public SceneDelegate {
  DD_TYPE(ProbeScene)
 public:
  std::string label;
  engine::Routine OnSceneLoaded(SceneNodePtr node) override {
    gTrace.push_back(label + ".loaded(" + (node ? node->sceneId : std::string("none")) + ")");
    co_await engine::NextFrame();
  }
  void OnBack() override { gTrace.push_back(label + ".back"); }
};
DD_REGISTER_COMPONENT(ProbeScene)
void ProbeScene::Describe(engine::TypeBuilder<ProbeScene>& t) { t.Field("label", &ProbeScene::label); }

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// A short silent 8-bit mono WAV file.
void WriteWav(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  const uint32_t samples = 800, rate = 8000;
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  u32(36 + samples);
  f << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  f << "data";
  u32(samples);
  for (uint32_t i = 0; i < samples; ++i) f.put(static_cast<char>(128));
}

class NavigationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("dd-nav-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    MakeContent(root / "content");
    engine::ContentRoot::SetPath((root / "content").string());
    engine::PersistentData::SetPath((root / "data").string());
    engine::Preferences::Open();
    SceneBuilder::ResetForNewRun();
    gTrace.clear();
    EngineTest::SetUp();
    engine::AssetStore::Get();
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root);
  }
  static void MakeContent(const fs::path& c) {
    WriteFile(c / "catalog.json", R"({"assets": [
      {"guid": "a0000000000000000000000000000001", "address": "GameManager", "type": "template", "file": "Root.json"},
      {"guid": "a0000000000000000000000000000002", "address": "LoadingScreen", "type": "template", "file": "Loading.json"},
      {"guid": "a0000000000000000000000000000003", "address": "back", "type": "audio", "file": "back.wav"},
      {"guid": "a0000000000000000000000000000004", "address": "click", "type": "audio", "file": "click.wav"},
      {"guid": "a0000000000000000000000000000005", "address": "music", "type": "audio", "file": "music.wav"}]})");
    WriteFile(c / "build.json", R"({"scenes": [
      {"name": "HomeScene", "index": 0, "file": "Home.json"},
      {"name": "Second", "index": 1, "file": "Second.json"}]})");
    WriteFile(c / "Root.json", R"({"kind": "template", "root": {"name": "GameManager", "components": [
      {"type": "GameManager", "fields": {"backButton": 3, "onBackSfx": "back", "UI_SFX": ["click"]}},
      {"type": "ScreenManager"}, {"type": "SceneBuilder"}, {"type": "AudioSource"}, {"type": "AudioSystem"}],
      "children": [{"id": 2, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"id": 3, "name": "Back", "active": false, "components": [{"type": "RectTransform"}]}]}]}})");
    WriteFile(c / "Loading.json", R"({"kind": "template", "root": {"name": "LoadingScreen", "components": [
      {"type": "RectTransform"}, {"type": "LoadingScreen", "fields": {"onStartSFX": "click", "onEndSFX": "click"}}]}})");
    WriteFile(c / "Home.json", R"({"kind": "scene", "objects": [
      {"name": "GameManager", "template": "GameManager"},
      {"name": "Home", "components": [{"type": "ProbeScene", "fields": {"label": "home"}}]}]})");
    WriteFile(c / "Second.json", R"({"kind": "scene", "objects": [
      {"name": "Second", "components": [{"type": "ProbeScene", "fields": {"label": "second"}}]}]})");
    for (const char* s : {"back.wav", "click.wav", "music.wav"}) WriteWav(c / s);
  }
  void StartHome() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
    ASSERT_TRUE(RunUntil([] { return !gTrace.empty(); }));
    Frames(2);
  }
  // Steps frames until the condition holds; loads finish on a worker thread, so this also gives them
  // real time (at most five seconds).
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Settle(engine::RoutineHandle change) {
    ASSERT_TRUE(RunUntil([&] { return !change.IsRunning(); }));
  }
  engine::RoutineHandle GoForward(const std::string& id) {
    SceneBuilder::SaveSceneNode();
    return GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode(id)));
  }
  bool BackButtonShown() { return GameManager::Instance()->backButton->ActiveSelf(); }
  fs::path root;
};

TEST_F(NavigationTest, FirstRunCountsOneLaunchAndHandsTheHomeSceneItsNode) {
  StartHome();
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::LaunchCount(), 1);
  // Saved before the controller ran: the file already holds it.
  engine::Preferences::Open((root / "data").string());
  EXPECT_EQ(engine::Preferences::GetInt("LAUNCH_COUNT"), 1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"home.loaded(HomeScene)"}));
  EXPECT_FALSE(BackButtonShown());
}

TEST_F(NavigationTest, InterstitialRequestsAreGrantedAndLeaveThePendingAdCallbackAlone) {
  StartHome();
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm->AdManager());  // made on the root's first frame
  bool called = false;
  gm->AdManager()->interstitialAdCallback = [&] { called = true; };
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(gm->RequestInterstitial());
  EXPECT_TRUE(gm->AdManager()->interstitialAdCallback);
  EXPECT_FALSE(called);
}

TEST_F(NavigationTest, LoadingTheFirstSceneAgainKeepsTheFirstRootAndTheCount) {
  StartHome();
  GameManager* first = GameManager::Instance();
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
  Frames(3);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(GameManager::LaunchCount(), 1);
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(NavigationTest, ForwardAndBackThroughTheStack) {
  StartHome();
  Settle(GoForward("Second"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_TRUE(BackButtonShown());
  gTrace.clear();
  engine::InputEvent key{};
  key.kind = engine::InputEvent::Kind::KeyDown;
  key.key = engine::Key::Escape;
  engine::Input::Push(key);
  Frames(1);
  key.kind = engine::InputEvent::Kind::KeyUp;
  engine::Input::Push(key);
  ASSERT_TRUE(RunUntil([] { return gTrace.size() == 2 && !SceneBuilder::IsLoading() && !ScreenManager::current(); }));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
  EXPECT_TRUE(SceneBuilder::sceneStack().empty());
  EXPECT_FALSE(BackButtonShown());
  // The controller's own back hook runs first; the home scene gets a fresh node.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"second.back", "home.loaded(HomeScene)"}));
  EXPECT_TRUE(SceneBuilder::CurrentSceneNode()->data.is_null());
}

TEST_F(NavigationTest, TwoChangesInOneFrameRunOneAfterTheOther) {
  StartHome();
  gTrace.clear();
  GameManager::Instance()->StartRoutine(SceneBuilder::LoadSceneAsync(MakeSceneNode("Second")));
  Settle(GameManager::Instance()->StartRoutine(SceneBuilder::LoadSceneAsync(MakeSceneNode("HomeScene"))));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"second.loaded(Second)", "home.loaded(HomeScene)"}));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
}

TEST_F(NavigationTest, AnUnknownSceneLeavesTheCurrentOneAndDoesNotBlockLaterLoads) {
  StartHome();
  Settle(GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode("Nowhere"))));
  EXPECT_FALSE(SceneBuilder::IsLoading());
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
  EXPECT_EQ(ScreenManager::current(), nullptr);  // the loading screen came and went
  Settle(GoForward("Second"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
}

TEST_F(NavigationTest, AForwardStartThatCannotLoadTakesBackItsPush) {
  StartHome();
  Settle(GoForward("Second"));
  ASSERT_EQ(SceneBuilder::sceneStack().size(), 1u);
  Settle(GoForward("Nowhere"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_TRUE(BackButtonShown());
  // One back action is enough to get home again.
  GameManager::Instance()->OnBack();
  ASSERT_TRUE(RunUntil([] {
    return engine::Runtime::Get().ActiveScene().Name() == "HomeScene" && !SceneBuilder::IsLoading() &&
           !ScreenManager::current();
  }));
  EXPECT_TRUE(SceneBuilder::sceneStack().empty());
  EXPECT_FALSE(BackButtonShown());
}

TEST_F(NavigationTest, AFailedBackOrReloadLeavesTheStackAsItWas) {
  StartHome();
  Settle(GoForward("Second"));
  Settle(GoForward("Second"));
  ASSERT_EQ(SceneBuilder::sceneStack().size(), 2u);
  // A load nobody pushed for takes nothing off the stack when it fails.
  Settle(GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode("Nowhere"))));
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);
  Settle(GameManager::Instance()->StartRoutine(SceneBuilder::ReloadScene()));
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);
}

TEST_F(NavigationTest, BackKeyWhileTheLoadingScreenIsUpChangesNoScene) {
  StartHome();
  auto change = GoForward("Second");
  // Once the loading screen has entered it is current and keeps the back action.
  ASSERT_TRUE(RunUntil([] { return ScreenManager::current() != nullptr; }));
  gTrace.clear();
  size_t stack = SceneBuilder::sceneStack().size();
  GameManager::Instance()->OnBack();
  EXPECT_EQ(SceneBuilder::sceneStack().size(), stack);
  Settle(change);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
}

TEST_F(NavigationTest, ScreenChangesWaitForEachOtherAndClosingNothingIsQuiet) {
  StartHome();
  log.Clear();
  GameManager::Instance()->StartRoutine(ScreenManager::SetScreenAsync(nullptr));
  Frames(2);
  EXPECT_FALSE(log.Contains("Waiting..."));
  auto change = GoForward("Second");
  ASSERT_TRUE(RunUntil([] { return ScreenManager::IsSettingScreen(); }));  // the loading screen is entering
  bool closed = false;
  auto close = [](bool* done) -> engine::Routine {
    co_await ScreenManager::SetScreenAsync(nullptr);
    *done = true;
  };
  GameManager::Instance()->StartRoutine(close(&closed));
  Frames(12);
  EXPECT_TRUE(log.Contains("Waiting..."));
  Settle(change);
  EXPECT_TRUE(RunUntil([&] { return closed; }));
}

TEST_F(NavigationTest, EffectLoadsAreSharedAndMusicDoesNotRestart) {
  StartHome();
  AudioSystem* audio = AudioSystem::Instance();
  ASSERT_NE(audio, nullptr);
  std::vector<std::string> keys;
  audio->LoadAudioClip("music", [&](const std::string& k) { keys.push_back(k); });
  audio->LoadAudioClip("music", [&](const std::string& k) { keys.push_back(k); });
  EXPECT_TRUE(keys.empty());  // reported on a later frame
  ASSERT_TRUE(RunUntil([&] { return keys.size() == 2; }));
  EXPECT_EQ(keys, (std::vector<std::string>{"music", "music"}));
  audio->LoadAudioClip("music", [&](const std::string& k) { keys.push_back("again " + k); });
  EXPECT_EQ(keys.back(), "again music");  // known already: in the same call
  audio->LoadAudioClip("nothing", [&](const std::string& k) { keys.push_back("[" + k + "]"); });
  ASSERT_TRUE(RunUntil([&] { return keys.back() == "[]"; }));

  audio->LoadBGMusic("music", AudioSystem::PlayLoadedMusic());
  auto* source = GameManager::Instance()->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(RunUntil([&] { return source->IsPlaying(); }));
  Frames(30);
  float played = source->PlaybackTime();
  audio->PlayBGMusic("music");  // the clip's name equals the key: it keeps playing
  EXPECT_GE(source->PlaybackTime(), played);
  audio->PlayOneShot("");
  audio->PlayOneShot("never loaded");
}

}  // namespace game_test
