// The mini-game framework against the level, the camera and the painter: the opening's pace and order,
// repeated ends, the tap panel's visibility and its play button (tapped through the event system), the
// save that ends every mini-game, and the camera held by a pan.
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenLocation.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/CarController.h"
#include "game/minigames/MiniGameScript.h"
#include "game/minigames/PaintPanel.h"
#include "game/minigames/SimpleTapMiniGame.h"
#include "game/minigames/TapToy.h"
#include "game/painting/ColorSelectionScreen.h"
#include "game/painting/SpritePaint.h"
#include "tests/game/driving/DrivingFixture.h"

namespace minigames_test {
namespace {

using game::GameState;
using game::MiniGameScript;

// These tests run mini-games through their whole life: an opening of pause, camera pan and wait,
// the start, then an end caused by a direct stop, a tap or a saved picture. The parts talk through
// static events on MiniGameScript and SpritePaint and through the level manager's state, so the
// tests subscribe to those events and record what arrives. Timing is counted in frames, and a
// mini-game's pan settings must be in place before its opening reaches the pan. Tests that tap
// need the event system created before the first click.
class MiniGameTest : public driving_test::DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // The event is static and outlives any one test, so it is emptied on both sides; a listener
    // left over would be called on objects that are gone.
    game::SpritePaint::stopColoringMiniGame.Clear();
  }
  void TearDown() override {
    DrivingTest::TearDown();
    game::SpritePaint::stopColoringMiniGame.Clear();
  }

  static MiniGameScript& MakeMiniGame(const std::string& name, float panDuration = 2.0f) {
    auto& script = engine::SceneObject::Create(name).AddComponent<MiniGameScript>();
    // The pan duration also sets how long the opening waits before the start, which is why tests
    // shorten it or stretch it to choose when a mini-game begins.
    script.cameraPanDuration = panDuration;
    script.cameraPanPos = {5, 6, -15};
    return script;
  }

  // A level manager in MINIGAME, as a course marker leaves it.
  game::LevelManager& LevelInMiniGame() {
    auto& level = engine::SceneObject::Create("LevelManager").AddComponent<game::LevelManager>();
    level.ChangeGameState(GameState::MINIGAME);
    return level;
  }

  engine::SceneObject* Load(const std::string& address) {
    std::string error;
    // The load is synchronous, so no frames are needed. On failure the error is reported and null
    // returned, which callers must check.
    auto templ = std::dynamic_pointer_cast<engine::ObjectTemplate>(engine::AssetStore::Get().LoadNow(address, error));
    EXPECT_TRUE(templ) << error;
    return templ ? engine::Instantiate(*templ) : nullptr;
  }

  void Click(const engine::SceneObject& target) {
    auto at = engine::ScreenLocation::Of(target);
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(at);
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, *at, 0});
    // Press and release each get their own frame, so the event system sees a button go down and
    // then come up.
    runtime->Step();
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, *at, 0});
    runtime->Step();
  }
};

// Both callbacks write to one list, so their order relative to each other can be checked, not just
// how often each came.
struct Trace {
  std::vector<std::string> calls;
  void ZoomOut() { calls.push_back("zoom-out"); }
  void Ended(MiniGameScript*) { calls.push_back("ended"); }
};

// Frames of 1/60 s: the pan comes 1 s after the first frame and the start 2 s after the pan, give or
// take the frame in which a wait runs out.
TEST_F(MiniGameTest, OpeningPausesPansWaitsThenZoomsAndStartsOnOneFrame) {
  for (bool cameraListens : {true, false}) {
    SCOPED_TRACE(cameraListens ? "with a camera" : "with nobody listening to the pan");
    // The fixture is rebuilt by hand, because both rounds share one test and the second must not
    // inherit objects or listeners from the first.
    TearDown();
    SetUp();
    std::vector<std::pair<std::string, int64_t>> calls;
    auto now = [] { return engine::Time::frameCount(); };
    auto panToken = MiniGameScript::PanCameraEvent.Add([&](engine::Vec3, float, engine::Ease) {
      if (cameraListens) calls.emplace_back("pan", now());
    });
    MiniGameScript::changeFOVForCarColoringMiniGame.Add([&] { calls.emplace_back("zoom-in", now()); });
    MiniGameScript::OnMiniGameStarted.Add([&](MiniGameScript*) { calls.emplace_back("started", now()); });
    MakeMiniGame("MiniGame");
    // The script first runs in the next frame, so the waits are counted from there.
    int64_t first = now() + 1;
    Frames(60 * 4);

    ASSERT_EQ(calls.size(), cameraListens ? 3u : 2u);
    // Counted from the back, since the list has three entries with the pan recorded and two
    // without.
    auto zoom = calls[calls.size() - 2], started = calls.back();
    EXPECT_EQ(zoom.first, "zoom-in");
    EXPECT_EQ(started.first, "started");
    EXPECT_EQ(zoom.second, started.second);  // on one frame, zoom first
    // 1 s before the pan plus 2 s after it make 180 frames; the few extra allow for the frames in
    // which the waits run out.
    EXPECT_GE(started.second - first, 180);
    EXPECT_LE(started.second - first, 183);
    if (cameraListens) {
      EXPECT_EQ(calls[0].first, "pan");
      EXPECT_GE(calls[0].second - first, 60);
      EXPECT_LE(calls[0].second - first, 62);
      EXPECT_GE(started.second - calls[0].second, 120);
    }
    // This listener refers to locals of the loop body, so it has to go before they do.
    MiniGameScript::PanCameraEvent.Remove(panToken);
  }
}

TEST_F(MiniGameTest, EachStopAnnouncesTheEndAgainAndTheLevelIgnoresTheRepeat) {
  game::LevelManager& level = LevelInMiniGame();
  std::vector<GameState> broadcasts;
  game::LevelManager::OnGameStateChange.Add([&](GameState s) { broadcasts.push_back(s); });
  Trace trace;
  MiniGameScript::OnMiniGameEnded.Add([&](MiniGameScript* m) { trace.Ended(m); });
  MiniGameScript::changeFOVAfterMiniGameComplete.Add([&] { trace.ZoomOut(); });
  MiniGameScript& miniGame = MakeMiniGame("MiniGame");
  // The reference turns false once the object is destroyed, so the object's end can be observed
  // without touching it.
  engine::Ref<engine::SceneObject> object(&miniGame.Owner());
  Frames(1);
  // Cleared so that the count further down includes only lines written by the two stops.
  log.Clear();

  miniGame.StopMiniGane();
  Frames(30);
  miniGame.StopMiniGane();

  // Each stop announces the end first and zooms out second, and the repeat does both again.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"ended", "zoom-out", "ended", "zoom-out"}));
  // Listeners hear of CARDRIVE once, as the level is already in that state at the second stop,
  // although the log line is written both times.
  EXPECT_EQ(broadcasts, std::vector<GameState>{GameState::CARDRIVE});
  EXPECT_EQ(log.Count("Broadcast Game State CARDRIVE"), 2u);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  // Gone three seconds after the first stop, not before.
  Frames(60 * 3 - 32);
  // 30 + 148 = 178 frames have passed since the first stop. The second stop, at frame 30, must not
  // restart the three seconds, or the object would outlast the next check.
  EXPECT_TRUE(object);
  Frames(3);
  EXPECT_FALSE(object);
  (void)level;
}

TEST_F(MiniGameTest, TapPanelIsHiddenAndDeafUntilAnyMiniGameStartsThenItsPlayButtonEndsItsOwn) {
  runtime->System<engine::EventSystem>();
  LevelInMiniGame();
  engine::SceneObject* tapGame = Load("minigames/templates/TapMiniGame.json");
  ASSERT_TRUE(tapGame);
  auto* panel = tapGame->GetComponentInChildren<game::SimpleTapMiniGame>();
  ASSERT_TRUE(panel);
  engine::SceneObject* play = tapGame->Find("TapPanel/PlayButton");
  ASSERT_TRUE(play);
  int ends = 0;
  MiniGameScript::OnMiniGameEnded.Add([&](MiniGameScript*) { ++ends; });
  // Its own opening is slowed down, so only the other mini-game's start can show the panel.
  tapGame->GetComponent<MiniGameScript>()->cameraPanDuration = 100;
  Frames(2);
  EXPECT_EQ(panel->canvasGroup->alpha, 0);
  // The button exists and has a place on the screen, but a hidden panel must let the tap change
  // nothing.
  Click(*play);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::MINIGAME);

  // This one starts after 1 + 0.5 s, about frame 90 of the 120 below, while the panel's own
  // mini-game would need 101 s.
  MakeMiniGame("OtherMiniGame", 0.5f);
  Frames(60 * 2);
  EXPECT_EQ(panel->canvasGroup->alpha, 1);
  EXPECT_TRUE(panel->canvasGroup->interactable);
  Click(*play);
  // One end only: the button stops the mini-game it belongs to and leaves the other running.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
}

TEST_F(MiniGameTest, TapToysAnswerEveryTapAndTheTrafficLightChangesItsPicture) {
  runtime->System<engine::EventSystem>();
  LevelInMiniGame();
  engine::SceneObject* tapGame = Load("minigames/templates/TapMiniGame.json");
  ASSERT_TRUE(tapGame);
  tapGame->GetComponent<MiniGameScript>()->cameraPanDuration = 0;
  // With no pan time the start comes after about 60 frames, so the panel is open by now.
  Frames(70);
  engine::SceneObject* light = tapGame->Find("TapPanel/TrafficLight");
  ASSERT_TRUE(light);
  auto* toy = light->GetComponent<game::TapToy>();
  std::vector<std::shared_ptr<engine::Sprite>> seen;
  for (int i = 0; i < 3; ++i) {
    Click(*light);
    seen.push_back(toy->image->sprite);
    // Time for the bounce to finish before the next tap.
    Frames(20);
  }
  EXPECT_EQ(toy->Taps(), 3);
  ASSERT_EQ(toy->pictures.size(), 3u);
  // The light begins on picture 0, so three taps show 1, 2 and then 0 again.
  EXPECT_EQ(seen, (std::vector<std::shared_ptr<engine::Sprite>>{toy->pictures[1], toy->pictures[2], toy->pictures[0]}));
  EXPECT_EQ(light->GetTransform().localScale().x, 1);  // every bounce comes back to rest
}

TEST_F(MiniGameTest, SavingThePicturesEndsEveryLiveMiniGameAndHidesThePaintPanel) {
  LevelInMiniGame();
  auto& painter = engine::SceneObject::Create("Painter").AddComponent<game::SpritePaint>();
  auto& palette = engine::SceneObject::Create("Palette");
  palette.AddComponent<game::ColorSelectionScreen>();
  MiniGameScript& coloring = MakeMiniGame("Coloring", 0);
  auto& panel = coloring.Owner().AddComponent<game::PaintPanel>();
  MakeMiniGame("Another", 0);
  std::vector<std::string> ended;
  MiniGameScript::OnMiniGameEnded.Add([&](MiniGameScript* m) { ended.push_back(m->Owner().name); });
  // Checked before any frame has run: the panel finds the painter as soon as it is added.
  EXPECT_EQ(panel.spritePaint.Get(), &painter);  // the level's own, as the template names none
  Frames(70);
  EXPECT_TRUE(painter.Owner().ActiveSelf());
  EXPECT_TRUE(palette.ActiveSelf());

  // Neither mini-game is stopped directly; the save has to reach both, including the one that has
  // no paint panel.
  painter.SavePaintablesToFile();
  // The end may come some frames after the call, so this waits until both have been heard, for at
  // most 30 frames.
  for (int i = 0; i < 30 && ended.size() < 2; ++i) Frames(1);

  EXPECT_EQ(ended, (std::vector<std::string>{"Coloring", "Another"}));
  EXPECT_FALSE(painter.Owner().ActiveSelf());
  EXPECT_FALSE(palette.ActiveSelf());
}

TEST_F(MiniGameTest, APanHoldsTheCameraForTheMiniGameAndTheFollowResumesAfterIt) {
  game::LevelManager& level = LevelInMiniGame();
  auto& cam = engine::SceneObject::Create("Main Camera");
  cam.AddComponent<engine::Camera>();
  auto& follow = cam.AddComponent<game::CameraFollow>();
  auto& car = engine::SceneObject::Create("CarBody");
  // The follow is given no target; it has to find the car by itself.
  car.AddComponent<game::CarController>();
  car.GetTransform().SetPosition({10, 1, 0});
  follow.offset = {0, 0, -15};
  Frames(2);
  EXPECT_EQ(cam.GetTransform().position().x, 10);

  // The position is replaced before any frame runs, so the pan a second later uses the new one.
  MakeMiniGame("MiniGame", 0.5f).cameraPanPos = {40, 3, -15};
  // The pan is over after about 1.5 s; in the rest of the time the camera must stay at 40 and not
  // drift back to the car at 10.
  Frames(60 * 3);
  EXPECT_EQ(cam.GetTransform().position().x, 40);
  level.ChangeGameState(GameState::CARDRIVE);
  // One frame is enough, as the follow puts the camera straight back on the car.
  Frames(1);
  EXPECT_EQ(cam.GetTransform().position().x, 10);
}

}  // namespace
}  // namespace minigames_test
