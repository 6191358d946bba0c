// A headless run of the overlay-screen showcase scene with the game's own content: the root object,
// its overlay canvas and audio, a fresh preferences store and an address opener that only records.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/net/UrlOpener.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/GameManager.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/ParentalGateScreen.h"
#include "game/screens/PrivacyPolicyScreen.h"
#include "tests/support/EngineFixture.h"

namespace screens_test {

class ScreensTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-screens-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only from
    // here on.
    _root = pattern;
    engine::PersistentData::SetPath(_root);
    engine::Preferences::Open(_root);
    engine::ContentRoot::SetPath(DD_SOURCE_DIR "/content");
    ResetStatics();
    // Set before the scene loads, like the paths and the store, so objects that start with the
    // scene already meet the test's versions.
    engine::UrlOpener::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine::AssetStore::Get();
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("ScreensDemo"));
    ASSERT_TRUE(FramesUntil([] { return game::GameManager::Instance() && game::ScreenManager::Canvas(); }));
    Frames(10);  // the root's interface sounds have arrived
  }
  void TearDown() override {
    // The recording opener captures this fixture, so it is taken out before the fixture is
    // destroyed.
    engine::UrlOpener::SetOpener({});
    // The runtime goes before the statics are reset and the folder is deleted, so no scene object
    // is still running by then.
    EngineTest::TearDown();
    ResetStatics();
    engine::PersistentData::SetPath("");
    // With an error code, a failed cleanup does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  static void ResetStatics() {
    engine::Input::Reset();
    game::SceneBuilder::ResetForNewRun();
    game::GameOverScreen::ResetForNewRun();
    game::ParentalGateScreen::ResetForNewRun();
    game::PrivacyPolicyScreen::ResetForNewRun();
  }

  // Looks before the first step, so a condition that already holds costs no frame, and once more
  // after the last. A limit of 40 means at most 40 steps and 41 looks.
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runtime->Step();
    }
    return done();
  }
  static game::GameManager& Root() { return *game::GameManager::Instance(); }
  // The routine can run up to its first wait inside this call, so short ones may have ended when
  // it returns.
  static engine::RoutineHandle Run(engine::Routine routine) { return Root().StartRoutine(std::move(routine)); }
  static game::IScreen* Current() { return game::ScreenManager::current(); }
  static bool Idle() { return !game::ScreenManager::IsSettingScreen(); }
  int Voices() { return runtime->System<engine::AudioMixer>().ActiveVoices(); }
  void TapBackKey() {
    engine::InputEvent down{engine::InputEvent::Kind::KeyDown, engine::Key::Escape, {}, 0, 0, 1.0f};
    engine::Input::Push(down);
    // A step between the two events lets a frame see the key held down. The release is only queued
    // and is handled when the caller steps again.
    runtime->Step();
    engine::InputEvent up{engine::InputEvent::Kind::KeyUp, engine::Key::Escape, {}, 0, 0, 1.0f};
    engine::Input::Push(up);
  }
  // The template the asset store keeps for an address; screens instantiate exactly this one.
  template <class T>
  static T& Prototype(const std::string& address) {
    std::string error;
    auto templ = std::dynamic_pointer_cast<engine::ObjectTemplate>(engine::AssetStore::Get().LoadNow(address, error));
    EXPECT_TRUE(templ) << error;
    return *templ->Root().GetComponent<T>();
  }

  // Gate helpers. The outcome reaches the test through a shared record, as a caller's would.
  struct GateOutcome {
    bool reported = false;
    bool success = false;
  };
  std::shared_ptr<GateOutcome> ShowGate(const std::string& caller = {}) {
    auto outcome = std::make_shared<GateOutcome>();
    std::function<void(bool)> report = [outcome](bool success) {
      outcome->reported = true;
      outcome->success = success;
    };
    Run(game::ParentalGateScreen::ShowScreen(std::move(report), caller));
    EXPECT_TRUE(FramesUntil([] { return Gate() && (!Gate()->Answer().empty() || Gate()->IsWaiting()) && Idle(); }));
    return outcome;
  }
  static game::ParentalGateScreen* Gate() { return game::ParentalGateScreen::Current(); }
  // A finger down and up again on the named object, through the pointer event system; an object that
  // is not on the screen is not touched, as a player could not touch it either.
  bool Tap(const std::string& name) {
    engine::SceneObject* o = engine::InputScript::FindObject(name);
    std::optional<engine::Vec2> at = o ? engine::ScreenLocation::Of(*o) : std::nullopt;
    if (!at) return false;
    engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, *at, 0, 1, 1});
    runtime->Step();
    engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, *at, 0, 1, 1});
    runtime->Step();
    return true;
  }
  // Taps the gate's digit keys one after the other.
  void Type(const std::string& digits) {
    for (char c : digits) Tap(std::string("ParentalGateScreen/Panel/Keys/Key") + c);
  }
  void TapClose() { Tap("ParentalGateScreen/Panel/CloseButton"); }
  // A seed under which the next gate asks a + b.
  static uint64_t SeedFor(int a, int b) {
    const std::string wanted = std::to_string(a) + " + " + std::to_string(b) + " = ";
    for (uint64_t seed = 1; seed < 200000; ++seed) {
      engine::Random::Seed(seed);
      game::ParentalGateRules rules;
      rules.NewQuestion();
      if (rules.Question() == wanted) return seed;
    }
    ADD_FAILURE() << "no seed draws " << wanted;
    return 0;
  }
  std::shared_ptr<GateOutcome> ShowGateAsking(int a, int b, const std::string& caller = {}) {
    engine::Random::Seed(SeedFor(a, b));
    return ShowGate(caller);
  }
  // Gets the gate shown now to its end through a wrong answer, waiting out the verdict.
  void AnswerWrong() {
    std::string wrong = Gate()->Answer() == "10" ? "11" : "10";
    Type(wrong);
    ASSERT_TRUE(FramesUntil([] { return !Gate() || !Gate()->IsChecking(); }, 200));
  }

  // Addresses in the order they were opened. Tests with several passes clear it between them.
  std::vector<std::string> opened;

 private:
  std::string _root;
};

}  // namespace screens_test
