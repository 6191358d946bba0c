// The application spine on a small content folder: the root object's wake, scene changes behind the
// loading screen, the back stack and the back action, overlay screen changes and the audio libraries.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace game;

namespace game_test {

// The probe objects are built by the engine from scene JSON, so the tests hold no pointer to them;
// the probes append here in call order instead, and a test compares the whole vector. An exact
// match therefore also proves that nothing extra was called. SetUp empties it, and many tests
// empty it again after StartHome so that the home scene's own entry does not count.
std::vector<std::string> gTrace;

// Needs a living GameManager, so call it only after StartHome. The button starts inactive in
// Root.json.
bool BackButtonShown() { return GameManager::Instance()->backButton->ActiveSelf(); }

// A scene controller that records what the navigator hands it. One that takes extra frames to prepare
// also records, as it finishes, what the player would see at that moment.
class ProbeScene : public SceneDelegate {
  DD_TYPE(ProbeScene)
 public:
  std::string label;
  int extraFrames = 0;
  // The "loaded" entry is written before the first wait, so it marks the moment of the call and
  // not the end of the work. With extraFrames 5 the routine waits 1 + 5 = 6 frames before it
  // writes "ready"; with 0 it ends after one frame and writes no second entry.
  engine::Routine OnSceneLoaded(SceneNodePtr node) override {
    gTrace.push_back(label + ".loaded(" + (node ? node->sceneId : std::string("none")) + ")");
    co_await engine::NextFrame();
    if (extraFrames == 0) co_return;
    for (int i = 0; i < extraFrames; ++i) co_await engine::NextFrame();
    gTrace.push_back(label + ".ready, back button " + (BackButtonShown() ? "shown" : "hidden"));
  }
  void OnBack() override { gTrace.push_back(label + ".back"); }
};
DD_REGISTER_COMPONENT(ProbeScene)
void ProbeScene::Describe(engine::TypeBuilder<ProbeScene>& t) {
  // These names are the keys used under "fields" in the scene JSON that MakeContent writes, so a
  // rename has to be made in both places.
  t.Field("label", &ProbeScene::label).Field("extraFrames", &ProbeScene::extraFrames);
}

// An overlay screen that records the back action offered to it and keeps it or not; on exit it either
// finishes (and is destroyed) or stays active.
class ProbeScreen : public IScreen {
  DD_TYPE(ProbeScreen)
 public:
  bool keepsBack = false;
  bool staysActive = false;
  // Active from the first moment, but finished a frame later, so a change to this screen is spread
  // over more than one frame.
  engine::Routine OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) override {
    SetIsActive(true);
    co_await engine::NextFrame();
  }
  // The screen stays active while it leaves. Its active state when this routine ends is what
  // decides whether it is destroyed, so staysActive keeps the object alive.
  engine::Routine OnExit(engine::Ref<IScreen>) override {
    co_await engine::NextFrame();
    if (!staysActive) SetIsActive(false);
  }
  // True means the screen has used up the back action, and the scene stack is then left alone;
  // false passes the action on.
  bool OnBack() override {
    gTrace.push_back("screen.back");
    return keepsBack;
  }
};
DD_REGISTER_COMPONENT(ProbeScreen)
void ProbeScreen::Describe(engine::TypeBuilder<ProbeScreen>&) {}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // when the function returns.
  std::ofstream(p) << text;
}

// A short silent 8-bit mono WAV file.
void WriteWav(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  // 800 samples at 8000 a second last 0.1 s. Tests that wait 30 or 60 frames for silence rely on
  // the clips being this short.
  const uint32_t samples = 800, rate = 8000;
  // Both helpers copy the number's bytes as they lie in memory. WAV fields are little-endian, so
  // this relies on a little-endian machine.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 800 sample bytes gives 836.
  u32(36 + samples);
  f << "WAVEfmt ";
  // The format chunk's body is 16 bytes long; the two ones after it mean plain PCM and a single
  // channel.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, which equals the sample rate because one mono 8-bit sample takes one byte.
  // The block size that follows is 1 for the same reason.
  u32(rate);
  u16(1);
  u16(8);
  f << "data";
  u32(samples);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 128 and not 0.
  for (uint32_t i = 0; i < samples; ++i) f.put(static_cast<char>(128));
}

class NavigationTest : public testing_support::EngineTest {
 protected:
  // The content files and the folder settings are in place before the base fixture starts and
  // before the asset store is asked for, so both begin with this test's own folders.
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. The removal below clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("dd-nav-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    MakeContent(root / "content");
    engine::ContentRoot::SetPath((root / "content").string());
    engine::PersistentData::SetPath((root / "data").string());
    engine::Preferences::Open();
    // The scene stack is static and would carry over from the previous test in the same process,
    // and so would the trace.
    SceneBuilder::ResetForNewRun();
    gTrace.clear();
    EngineTest::SetUp();
    engine::AssetStore::Get();
  }
  // The base fixture is taken down first, while its content folder still exists; only then is the
  // folder deleted.
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(root);
  }
  static void MakeContent(const fs::path& c) {
    // The address is what code asks for and the file name may differ: "tunes/home" is stored in
    // music.wav, and "GameManager" in Root.json.
    WriteFile(c / "catalog.json", R"({"assets": [
      {"guid": "a0000000000000000000000000000001", "address": "GameManager", "type": "template", "file": "Root.json"},
      {"guid": "a0000000000000000000000000000002", "address": "LoadingScreen", "type": "template", "file": "Loading.json"},
      {"guid": "a0000000000000000000000000000003", "address": "back", "type": "audio", "file": "back.wav"},
      {"guid": "a0000000000000000000000000000004", "address": "click", "type": "audio", "file": "click.wav"},
      {"guid": "a0000000000000000000000000000005", "address": "tunes/home", "type": "audio", "file": "music.wav"}]})");
    // "Nowhere" is deliberately absent from this list, which is how the tests get a scene that
    // cannot be loaded.
    WriteFile(c / "build.json", R"({"scenes": [
      {"name": "HomeScene", "index": 0, "file": "Home.json"},
      {"name": "Second", "index": 1, "file": "Second.json"},
      {"name": "Slow", "index": 2, "file": "Slow.json"},
      {"name": "Twin", "index": 3, "file": "Twin.json"}]})");
    // The 3 given to backButton is the id of the "Back" object further down, so the two numbers
    // must agree. That object starts inactive, hence no back button on the home scene.
    WriteFile(c / "Root.json", R"({"kind": "template", "root": {"name": "GameManager", "components": [
      {"type": "GameManager", "fields": {"backButton": 3, "onBackSfx": "back", "UI_SFX": ["click"]}},
      {"type": "ScreenManager"}, {"type": "SceneBuilder"}, {"type": "AudioSource"}, {"type": "AudioSystem"}],
      "children": [{"id": 2, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"id": 3, "name": "Back", "active": false, "components": [{"type": "RectTransform"}]}]}]}})");
    WriteFile(c / "Loading.json", R"({"kind": "template", "root": {"name": "LoadingScreen", "components": [
      {"type": "RectTransform"}, {"type": "LoadingScreen", "fields": {"onStartSFX": "click", "onEndSFX": "click"}}]}})");
    // This is the one scene that places the GameManager template. Tests that navigate must come
    // through it first, and loading it a second time brings in a second root.
    WriteFile(c / "Home.json", R"({"kind": "scene", "objects": [
      {"name": "GameManager", "template": "GameManager"},
      {"name": "Home", "components": [{"type": "ProbeScene", "fields": {"label": "home"}}]}]})");
    WriteFile(c / "Second.json", R"({"kind": "scene", "objects": [
      {"name": "Second", "components": [{"type": "ProbeScene", "fields": {"label": "second"}}]}]})");
    // extraFrames gives the controller a long preparation, so tests can tell "handed over" from
    // "finished".
    WriteFile(c / "Slow.json", R"({"kind": "scene", "objects": [
      {"name": "Slow", "components": [{"type": "ProbeScene", "fields": {"label": "slow", "extraFrames": 5}}]}]})");
    // The first object has no controller and the other two have one each, so the order of the
    // objects matters to the test that uses this scene.
    WriteFile(c / "Twin.json", R"({"kind": "scene", "objects": [
      {"name": "Plain"},
      {"name": "First", "components": [{"type": "ProbeScene", "fields": {"label": "first"}}]},
      {"name": "Later", "components": [{"type": "ProbeScene", "fields": {"label": "later"}}]}]})");
    for (const char* s : {"back.wav", "click.wav", "music.wav"}) WriteWav(c / s);
  }
  // Loads the scene directly, without the loading screen or the back stack. The trace fills when
  // the controller is called, and its routine needs one more frame to end, so two further frames
  // let it finish. A failed ASSERT leaves only this helper and not the test that called it.
  void StartHome() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
    ASSERT_TRUE(RunUntil([] { return !gTrace.empty(); }));
    Frames(2);
  }
  // Steps frames until the condition holds; loads finish on a worker thread, so this also gives them
  // real time (at most five seconds).
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      // Checked before stepping, so a condition that already holds costs no frame.
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last frame may have made the condition true after the loop's final check.
    return done();
  }
  // The handle stops running whether the change worked or not, so callers check the scene and the
  // stack for themselves.
  void Settle(engine::RoutineHandle change) {
    ASSERT_TRUE(RunUntil([&] { return !change.IsRunning(); }));
  }
  // The current scene is pushed before the load starts, because afterwards it would no longer be
  // the current one. The routine belongs to the GameManager, which outlives the scene being
  // replaced. The returned handle is still running; pass it to Settle to wait for the end.
  engine::RoutineHandle GoForward(const std::string& id) {
    SceneBuilder::SaveSceneNode();
    return GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode(id)));
  }
  // Only queues the event; it is acted on when the next frame runs.
  static void PressBack() {
    engine::InputEvent key{};
    key.kind = engine::InputEvent::Kind::KeyDown;
    key.key = engine::Key::Escape;
    engine::Input::Push(key);
  }
  // Sent on a later frame than the press, so the two are not handled together.
  static void ReleaseBack() {
    engine::InputEvent key{};
    key.kind = engine::InputEvent::Kind::KeyUp;
    key.key = engine::Key::Escape;
    engine::Input::Push(key);
  }
  // A probe screen made current through the screen manager.
  ProbeScreen& ShowProbeScreen(bool keepsBack, bool staysActive = false) {
    engine::Canvas* canvas = ScreenManager::Canvas();
    EXPECT_NE(canvas, nullptr);
    // Without a canvas the expectation above reports the failure, and the screen is still created,
    // just with no parent.
    engine::SceneObject& o = engine::SceneObject::Create("Probe Screen", canvas ? &canvas->Owner() : nullptr);
    auto& screen = o.AddComponent<ProbeScreen>();
    screen.keepsBack = keepsBack;
    screen.staysActive = staysActive;
    // Waits for the whole entry, so callers receive a screen that is already current. Unless
    // staysActive is set, the returned reference is good only until the screen leaves, since it is
    // then destroyed.
    Settle(GameManager::Instance()->StartRoutine(ScreenManager::SetScreenAsync(&screen)));
    EXPECT_EQ(ScreenManager::current(), &screen);
    return screen;
  }
  // Effects play through a source on the child "SFXPlayer", apart from the root's own AudioSource,
  // which plays the music. Needs the root, so StartHome comes first.
  static engine::AudioSource& EffectSource() {
    return *GameManager::Instance()->Owner().Find("SFXPlayer")->GetComponent<engine::AudioSource>();
  }
  fs::path root;
};

TEST_F(NavigationTest, FirstRunCountsOneLaunchAndHandsTheHomeSceneItsNode) {
  StartHome();
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::LaunchCount(), 1);
  // Saved before the controller ran: the file already holds it.
  engine::Preferences::Open((root / "data").string());
  EXPECT_EQ(engine::Preferences::GetInt("LAUNCH_COUNT"), 1);
  // One entry also shows that the controller was called exactly once.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"home.loaded(HomeScene)"}));
  EXPECT_FALSE(BackButtonShown());
}

TEST_F(NavigationTest, ALaunchCountAtTheEdgeOfItsTypeStaysThere) {
  engine::Preferences::SetInt("LAUNCH_COUNT", 2147483647);
  StartHome();
  EXPECT_EQ(GameManager::LaunchCount(), 2147483647);
}

TEST_F(NavigationTest, InterstitialRequestsAreGrantedAndLeaveThePendingAdCallbackAlone) {
  StartHome();
  GameManager* gm = GameManager::Instance();
  ASSERT_TRUE(gm->AdManager());  // made on the root's first frame
  bool called = false;
  gm->AdManager()->interstitialAdCallback = [&] { called = true; };
  // Asked twice, so a grant that worked only the first time would be noticed. Neither request may
  // call the stored callback or clear it.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(gm->RequestInterstitial());
  EXPECT_TRUE(gm->AdManager()->interstitialAdCallback);
  EXPECT_FALSE(called);
}

TEST_F(NavigationTest, LoadingTheFirstSceneAgainKeepsTheFirstRootAndTheCount) {
  StartHome();
  GameManager* first = GameManager::Instance();
  // Home.json places the root template again, so for a moment there are two. After three frames
  // only the first may remain, and the second must not have counted another launch.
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
  // The one entry is the home scene, pushed by GoForward.
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_TRUE(BackButtonShown());
  gTrace.clear();
  engine::InputEvent key{};
  key.kind = engine::InputEvent::Kind::KeyDown;
  key.key = engine::Key::Escape;
  // Press and release go in on different frames; the same event object is reused with its kind
  // changed.
  engine::Input::Push(key);
  Frames(1);
  key.kind = engine::InputEvent::Kind::KeyUp;
  engine::Input::Push(key);
  // The second trace entry appears while the change is still going on, so the wait also covers the
  // load and the loading screen's departure.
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
  // Neither call pushes a scene, so the stack stays empty and the back button stays hidden
  // throughout.
  GameManager::Instance()->StartRoutine(SceneBuilder::LoadSceneAsync(MakeSceneNode("Slow")));
  // Only the second change is waited for, as it must end last. Had it not queued, "home.loaded"
  // would come before "slow.ready", which takes six frames.
  Settle(GameManager::Instance()->StartRoutine(SceneBuilder::LoadSceneAsync(MakeSceneNode("HomeScene"))));
  // The second load waits until the first scene's controller has finished preparing it.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"slow.loaded(Slow)", "slow.ready, back button hidden",
                                              "home.loaded(HomeScene)"}));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
}

TEST_F(NavigationTest, TheBackButtonChangesOnlyOnceTheControllerHasFinished) {
  StartHome();
  gTrace.clear();
  // GoForward pushed the home scene, so the button is due to appear. The probe looks while it is
  // still preparing and must find it hidden; after the change it is shown.
  Settle(GoForward("Slow"));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"slow.loaded(Slow)", "slow.ready, back button hidden"}));
  EXPECT_TRUE(BackButtonShown());
}

TEST_F(NavigationTest, OnlyTheFirstRootWithAControllerIsHandedTheScene) {
  StartHome();
  gTrace.clear();
  Settle(GoForward("Twin"));
  // Settle has waited for the whole change, so a missing "later" entry means it was not called,
  // not that it was late.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"first.loaded(Twin)"}));
  // The scene builder hands out the base type; the label exists only on the probe.
  auto* controller = dynamic_cast<ProbeScene*>(SceneBuilder::CurrentSceneDelegate());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->label, "first");
}

TEST_F(NavigationTest, AnUnknownSceneLeavesTheCurrentOneAndDoesNotBlockLaterLoads) {
  StartHome();
  // Started without GoForward, so nothing was pushed and the failure has nothing to take back.
  Settle(GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode("Nowhere"))));
  EXPECT_FALSE(SceneBuilder::IsLoading());
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
  EXPECT_EQ(ScreenManager::current(), nullptr);  // the loading screen came and went
  // A failed load that left the loading state set would hold this one up for good.
  Settle(GoForward("Second"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
}

TEST_F(NavigationTest, AForwardStartThatCannotLoadTakesBackItsPush) {
  StartHome();
  Settle(GoForward("Second"));
  ASSERT_EQ(SceneBuilder::sceneStack().size(), 1u);
  // The push takes the stack from 1 to 2, and the failure brings it back to 1. A leftover entry
  // would make the first back action lead to Second again instead of home.
  Settle(GoForward("Nowhere"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_TRUE(BackButtonShown());
  // One back action is enough to get home again.
  GameManager::Instance()->OnBack();
  // The scene becomes active before the loading screen has left, so the name alone would end the
  // wait too early.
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
  // Going forward to the scene already shown still pushes it, so the stack holds the home scene
  // and Second.
  Settle(GoForward("Second"));
  ASSERT_EQ(SceneBuilder::sceneStack().size(), 2u);
  // A load nobody pushed for takes nothing off the stack when it fails.
  Settle(GameManager::Instance()->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode("Nowhere"))));
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);
  // A reload starts from the current scene without pushing it, so the count stays at 2.
  Settle(GameManager::Instance()->StartRoutine(SceneBuilder::ReloadScene()));
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);
}

// Every visit of a scene starts one change, whichever controls ask and however often: a control that
// pushes and loads twice (a double tap on a button without a guard of its own), another control a few
// frames later, or the back key. The visit after it, or the same scene after a change that failed,
// starts a change again.
TEST_F(NavigationTest, OneSceneChangePerVisitHoweverOftenItIsAskedFor) {
  StartHome();
  gTrace.clear();
  auto first = GoForward("Second");
  GoForward("Second");
  Frames(3);
  GoForward("Slow");
  EXPECT_FALSE(SceneBuilder::ClaimChange());
  PressBack();
  Frames(1);
  ReleaseBack();
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  Settle(first);
  Frames(4 * 60);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"second.loaded(Second)"}));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_EQ(log.Count("SceneBuilder: a second push in one visit is dropped"), 2u);
  EXPECT_EQ(log.Count("SceneBuilder: a second scene change in one visit is dropped"), 2u);

  // A new visit: a control that claims the change first, then pushes and loads, gets it.
  ASSERT_TRUE(SceneBuilder::ClaimChange());
  EXPECT_FALSE(SceneBuilder::ClaimChange());
  Settle(GoForward("Slow"));
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);

  // A change that cannot load leaves the scene with its controls working.
  Settle(GoForward("Nowhere"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Slow");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 2u);
  EXPECT_FALSE(SceneBuilder::ChangeClaimed());
  Settle(GoForward("Second"));
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 3u);
}

TEST_F(NavigationTest, BackPressedAnyTimeDuringASceneChangeIsIgnored) {
  StartHome();
  auto change = GoForward("Second");
  gTrace.clear();
  log.Clear();
  // Pressed and released on alternate frames from the first frame of the change to its last: while the
  // loading screen slides in, while it covers the load and while it slides out.
  for (int i = 0; change.IsRunning() && i < 5000; ++i) {
    // Alternating makes each press a fresh one and not a key that is simply still held.
    if (i % 2 == 0) {
      PressBack();
    } else {
      ReleaseBack();
    }
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop also ends at its limit of 5000 rounds, so this tells a finished change from one that
  // hangs.
  ASSERT_FALSE(change.IsRunning());
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Second");
  EXPECT_EQ(SceneBuilder::sceneStack().size(), 1u);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"second.loaded(Second)"}));  // no controller back hook either
  // Proves that the presses really arrived during the change; without it the test would also pass
  // if none had been noticed.
  EXPECT_GE(log.Count("Back ignored: a scene change is under way"), 10u);

  // Once the change is over, back works again.
  ReleaseBack();
  Frames(1);
  PressBack();
  ASSERT_TRUE(RunUntil(
      [] { return engine::Runtime::Get().ActiveScene().Name() == "HomeScene" && !LoadingScreen::IsChangingScene(); }));
  EXPECT_TRUE(SceneBuilder::sceneStack().empty());
}

TEST_F(NavigationTest, BackPlaysItsSoundAsksTheControllerThenTheScreenAndOnlyThenTheStack) {
  struct Case {
    bool screenKeepsBack;
    const char* sceneAfter;
    size_t stackAfter;
  };
  StartHome();
  Settle(GoForward("Second"));
  // In this order: a screen that keeps the action leaves the player where they were.
  for (Case c : {Case{true, "Second", 1}, Case{false, "HomeScene", 0}}) {
    SCOPED_TRACE(c.screenKeepsBack);
    ShowProbeScreen(c.screenKeepsBack);
    gTrace.clear();
    Frames(30);  // earlier effects have ended
    ASSERT_FALSE(EffectSource().IsPlaying());
    PressBack();
    Frames(1);
    ReleaseBack();
    // Looked at after a single frame, because the clip lasts only 0.1 s.
    EXPECT_TRUE(EffectSource().IsPlaying());  // the back sound
    EXPECT_EQ(gTrace, (std::vector<std::string>{"second.back", "screen.back"}));
    EXPECT_EQ(SceneBuilder::sceneStack().size(), c.stackAfter);  // popped at once when the screen declines
    ASSERT_TRUE(RunUntil([] { return !LoadingScreen::IsChangingScene(); }));
    EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), c.sceneAfter);
    // After the first round the probe screen is still current, so it is closed before the next one
    // is shown.
    Settle(GameManager::Instance()->StartRoutine(ScreenManager::SetScreenAsync(nullptr)));
  }
}

TEST_F(NavigationTest, AScreenIsDestroyedAfterItsExitOnlyWhenItFinished) {
  StartHome();
  for (bool staysActive : {false, true}) {
    SCOPED_TRACE(staysActive);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, which a
    // plain reference could not.
    engine::Ref<ProbeScreen> screen = &ShowProbeScreen(false, staysActive);
    Settle(GameManager::Instance()->StartRoutine(ScreenManager::SetScreenAsync(nullptr)));
    Frames(1);
    EXPECT_EQ(ScreenManager::current(), nullptr);
    EXPECT_EQ(static_cast<bool>(screen), staysActive);
  }
}

TEST_F(NavigationTest, LaterLoadingScreensDoNotLoadTheirSoundsAgain) {
  StartHome();
  Settle(GoForward("Second"));  // the first loading screen knows its two keys from now on
  engine::SceneObject& o = engine::SceneObject::Create("Another Loading Screen");
  // Switched off while it is built, so both keys are set before the component becomes active.
  o.SetActive(false);
  auto& later = o.AddComponent<LoadingScreen>();
  later.onStartSFX = "tunes/home";
  later.onEndSFX = "back";
  o.SetActive(true);
  Frames(30);
  // "tunes/home" is the telling key, since nothing else in this test asks for it. "back" is also
  // the root's own back sound and would prove nothing.
  EXPECT_FALSE(engine::AssetStore::Get().IsLoaded("tunes/home"));
}

TEST_F(NavigationTest, TheVisibleWidthIsTwiceTheHalfHeightTimesTheAspectAndWideAboveTwelve) {
  struct Case {
    float aspect, halfHeight, width;
    bool wide;
  };
  // The width is 2 x half height x aspect: 2 x 5 x 16/9 = 17.78. The second row gives exactly 12
  // and is not wide, so the limit itself is excluded; 4.01 gives 12.03 and is.
  const Case cases[] = {
      {16.0f / 9, 5, 160.0f / 9, true}, {1.5f, 4, 12, false}, {1.5f, 4.01f, 12.03f, true}, {1, 5, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    // The tag marks it as the main camera, and it is in place before the GameManager that measures
    // it.
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = c.halfHeight;
    camera.SetAspect(c.aspect);
    engine::SceneObject& rootObject = engine::SceneObject::Create("Root");
    GameManager& gm = rootObject.AddComponent<GameManager>();
    EXPECT_NEAR(gm.ScreenSize().x, c.width, 1e-4);
    // The two coordinates differ in kind: x is the full visible width, y only half the height.
    EXPECT_EQ(gm.ScreenSize().y, c.halfHeight);
    EXPECT_EQ(gm.IsWideScreen(), c.wide);
    // Both are destroyed at once, so the next round does not meet this round's root or camera.
    engine::DestroyImmediate(&rootObject);
    engine::DestroyImmediate(&cam);
  }
}

TEST_F(NavigationTest, ALoadWithoutACallbackRequestsNothing) {
  // StartHome is left out on purpose: the root lists "click" among its own sounds and could load
  // it by itself.
  AssetLoader::Load<engine::AudioClip>("click", AssetLoader::Callback<engine::AudioClip>{});
  bool called = false;
  AssetLoader::Load<engine::AudioClip>("back", [&](engine::AssetLoad<engine::AudioClip>&) { called = true; });
  // The second load serves as a clock. Once it has been reported and five more frames have passed,
  // a request for "click" made before it would have had its chance too.
  ASSERT_TRUE(RunUntil([&] { return called; }));
  Frames(5);
  EXPECT_TRUE(engine::AssetStore::Get().IsLoaded("back"));
  EXPECT_FALSE(engine::AssetStore::Get().IsLoaded("click"));
}

TEST_F(NavigationTest, ScreenChangesWaitForEachOtherAndClosingNothingIsQuiet) {
  StartHome();
  log.Clear();
  GameManager::Instance()->StartRoutine(ScreenManager::SetScreenAsync(nullptr));
  // With nothing shown and no change under way there is nothing to wait for, so no waiting message
  // may appear.
  Frames(2);
  EXPECT_FALSE(log.Contains("Waiting..."));
  auto change = GoForward("Second");
  ASSERT_TRUE(RunUntil([] { return ScreenManager::IsSettingScreen(); }));  // the loading screen is entering
  bool closed = false;
  // The flag comes in as a parameter because a coroutine keeps its parameters in its own frame,
  // while captures stay in the lambda object. The pointer stays valid because the test waits for
  // the flag before it ends.
  auto close = [](bool* done) -> engine::Routine {
    co_await ScreenManager::SetScreenAsync(nullptr);
    *done = true;
  };
  GameManager::Instance()->StartRoutine(close(&closed));
  // Enough frames for the second change to run into the first and report that it is waiting.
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
  audio->LoadAudioClip("tunes/home", [&](const std::string& k) { keys.push_back(k); });
  // Asked for before the first request has finished; each caller must still get its own report.
  audio->LoadAudioClip("tunes/home", [&](const std::string& k) { keys.push_back(k); });
  EXPECT_TRUE(keys.empty());  // reported on a later frame
  ASSERT_TRUE(RunUntil([&] { return keys.size() == 2; }));
  EXPECT_EQ(keys, (std::vector<std::string>{"tunes/home", "tunes/home"}));
  audio->LoadAudioClip("tunes/home", [&](const std::string& k) { keys.push_back("again " + k); });
  EXPECT_EQ(keys.back(), "again tunes/home");  // known already: in the same call
  audio->LoadAudioClip("nothing", [&](const std::string& k) { keys.push_back("[" + k + "]"); });
  // A load that fails still reports, with an empty key. The brackets make that visible as "[]".
  ASSERT_TRUE(RunUntil([&] { return keys.back() == "[]"; }));

  // The address differs from the file's name; the same piece asked for again keeps playing.
  audio->LoadBGMusic("tunes/home", AudioSystem::PlayLoadedMusic());
  auto* source = GameManager::Instance()->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(RunUntil([&] { return source->IsPlaying(); }));
  Frames(30);
  float played = source->PlaybackTime();
  ASSERT_GT(played, 0);
  audio->LoadBGMusic("tunes/home", AudioSystem::PlayLoadedMusic());
  // No frame runs in between, so a restart would show as a position back at the start.
  EXPECT_GE(source->PlaybackTime(), played);
}

TEST_F(NavigationTest, OnlyALoadedEffectKeyPlays) {
  StartHome();
  AudioSystem* audio = AudioSystem::Instance();
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->onBackSfx == "back"; }));
  Frames(1);  // the clip enters the library after the callback
  // The empty and the unknown key must stay silent and also raise no failure. The loaded one comes
  // last to show that the source can play at all.
  for (auto [key, plays] : {std::pair{"", false}, std::pair{"never loaded", false}, std::pair{"back", true}}) {
    SCOPED_TRACE(key);
    Frames(60);  // the last effect has ended
    ASSERT_FALSE(EffectSource().IsPlaying());
    audio->PlayOneShot(key);
    // Checked straight after the call, with no frame between, so playing has to begin within
    // PlayOneShot itself.
    EXPECT_EQ(EffectSource().IsPlaying(), plays);
  }
}

}  // namespace game_test
