// The mini-game framework against the level, the camera and the painter: the opening's pace and order,
// repeated ends, the tap panel's visibility and its play button (tapped through the event system), the
// save that ends every mini-game, and the camera held by a pan.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenLocation.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"
#include "game/minigames/CarWash.h"
#include "game/minigames/MiniGameCelebration.h"
#include "game/minigames/MiniGameScript.h"
#include "game/minigames/PaintPanel.h"
#include "game/minigames/SimpleTapMiniGame.h"
#include "game/minigames/TapToy.h"
#include "game/painting/Brush.h"
#include "game/painting/ColorSelectionScreen.h"
#include "game/painting/SpritePaint.h"
#include "tests/game/driving/DrivingFixture.h"

namespace minigames_test {
namespace {

using game::GameState;
using game::MiniGameScript;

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

  // The car wash's template in a level in MINIGAME, opened at once (no pan) and started.
  engine::SceneObject* StartCarWash() {
    LevelInMiniGame();
    engine::SceneObject* tapGame = Load("minigames/templates/TapMiniGame.json");
    if (!tapGame) return nullptr;
    tapGame->GetComponent<MiniGameScript>()->cameraPanDuration = 0;
    Frames(70);
    return tapGame;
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

// The car wash on the game's own template, the child's blue car in the level: every toy answers a tap
// with its own movement, each tap washes mud off the car, the sponge and the car foam it up; after six
// taps the light is green and the play button pulses. The play button still ends the mini-game, with
// the celebration on top and the level back to driving.
TEST_F(MiniGameTest, TheCarWashShowsTheChildsCarAndEveryToyWashesIt) {
  ASSERT_TRUE(engine::ProjectSettings::Load());
  runtime->System<engine::EventSystem>();
  engine::SceneObject* carObject = Load("driving/cars/BlueCar.json");
  ASSERT_TRUE(carObject);
  game::Car* car = carObject->GetComponent<game::Car>();
  ASSERT_TRUE(car);
  car->Owner().GetTransform().SetPosition({40, 2, 0});
  engine::SceneObject* tapGame = StartCarWash();
  ASSERT_TRUE(tapGame);
  auto* wash = tapGame->GetComponentInChildren<game::CarWash>();
  ASSERT_TRUE(wash);

  // The panel shows the child's car, filmed alone: its pictures are on the wash's layer for now.
  engine::Camera* eye = wash->CarCamera();
  ASSERT_TRUE(eye);
  EXPECT_EQ(wash->carView->texture, eye->targetTexture);
  engine::SceneObject* body = car->Owner().Find("Body/BodySprite");
  ASSERT_TRUE(body);
  const int washLayer = engine::Layers::NameToLayer(game::CarWash::WASH_LAYER);
  EXPECT_EQ(body->layer, washLayer);
  EXPECT_EQ(eye->cullingMask & engine::Layers::GetMask({"Default"}), 0u);
  EXPECT_NE(eye->cullingMask & (1u << washLayer), 0u);
  EXPECT_NEAR(eye->GetTransform().position().x, car->carBodyRenderer->GetBounds().center.x, 1.5f);
  EXPECT_EQ(wash->dirt->color.a, 1);
  EXPECT_EQ(wash->trafficLight->sprite, wash->redLight);

  struct Toy {
    const char* name;
    bool foams;
  };
  const Toy toys[] = {{"Sponge", true},  {"Brush", false},        {"Bubble", false},
                      {"WashCar", true}, {"TrafficLight", false}, {"Sponge", true}};
  engine::SceneObject* washCar = tapGame->Find("TapPanel/WashCar");
  engine::SceneObject* play = tapGame->Find("TapPanel/PlayButton");
  ASSERT_TRUE(washCar && play);
  float mud = 1;
  for (const Toy& t : toys) {
    SCOPED_TRACE(t.name);
    engine::SceneObject* toy = tapGame->Find(std::string("TapPanel/") + t.name);
    ASSERT_TRUE(toy);
    const float angle = toy->GetTransform().localEulerAngles().z;
    Click(*toy);
    Frames(3);
    EXPECT_LT(wash->dirt->color.a, mud);
    mud = wash->dirt->color.a;
    if (std::string(t.name) == "Brush") {
      EXPECT_NE(toy->GetTransform().localEulerAngles().z, angle);  // turning
    }
    if (std::string(t.name) == "Bubble") {
      Frames(12);
      EXPECT_EQ(toy->GetComponent<engine::UIImage>()->color.a, 0);  // popped
      Frames(70);
      EXPECT_EQ(toy->GetComponent<engine::UIImage>()->color.a, 1);  // and a new one grown
    }
    if (t.foams) {
      EXPECT_NE(washCar->GetTransform().Find("Foam"), nullptr);
    }
    Frames(40);
    EXPECT_NEAR(std::fmod(toy->GetTransform().localEulerAngles().z - angle + 720, 360), 0, 0.5f);  // at rest again
  }
  EXPECT_TRUE(wash->Clean());
  EXPECT_EQ(wash->dirt->color.a, 0);
  EXPECT_EQ(wash->trafficLight->sprite, wash->greenLight);
  float smallest = 10, largest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    smallest = std::min(smallest, play->GetTransform().localScale().x);
    largest = std::max(largest, play->GetTransform().localScale().x);
  }
  EXPECT_GT(largest - smallest, 0.15f);  // pulsing

  int ends = 0;
  MiniGameScript::OnMiniGameEnded.Add([&](MiniGameScript*) { ++ends; });
  Click(*play);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  auto* party = tapGame->GetComponent<game::MiniGameCelebration>();
  ASSERT_TRUE(party && party->Burst());
  EXPECT_NE(party->Burst()->Find("Star"), nullptr);
  EXPECT_NE(party->Burst()->Find("Confetti"), nullptr);
  // The panel takes no second end, stays a moment for the celebration, then fades off the drive.
  auto* panel = tapGame->GetComponentInChildren<game::SimpleTapMiniGame>();
  Click(*play);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(panel->canvasGroup->alpha, 1);
  Frames(static_cast<int>(game::MiniGameCelebration::SECONDS * 60) + 5);
  EXPECT_EQ(party->Burst(), nullptr);
  EXPECT_EQ(panel->canvasGroup->alpha, 0);
  // The mini-game goes 3 s after its end, and the car's pictures go back to their own layer.
  engine::Ref<engine::SceneObject> gone(tapGame);
  Frames(3 * 60);
  EXPECT_FALSE(gone);
  EXPECT_NE(body->layer, washLayer);
}

// A level without a car of the child's: the wash shows no car at all rather than another one, and
// the toys and the play button still work.
TEST_F(MiniGameTest, WithoutTheChildsCarTheWashShowsNone) {
  runtime->System<engine::EventSystem>();
  engine::SceneObject* tapGame = StartCarWash();
  ASSERT_TRUE(tapGame);
  auto* wash = tapGame->GetComponentInChildren<game::CarWash>();
  ASSERT_TRUE(wash);
  EXPECT_EQ(wash->CarCamera(), nullptr);
  EXPECT_FALSE(wash->carView->Owner().ActiveInHierarchy());
  Click(*tapGame->Find("TapPanel/Sponge"));
  EXPECT_EQ(wash->Taps(), 1);
  Click(*tapGame->Find("TapPanel/PlayButton"));
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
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

// How clearly a colour shows on white: the contrast ratio of their relative luminances (1 is none, 21
// is black on white).
float ContrastOnWhite(engine::Color c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  float l = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  return 1.05f / (l + 0.05f);
}

// The house is white: every colour the rainbow paints, from its first stroke on, shows clearly on it,
// also right after the eraser (whose white the rainbow used to blend out of), and it runs through its
// colours as the finger moves.
TEST_F(MiniGameTest, EveryColourOfTheRainbowShowsClearlyOnTheWhiteHouse) {
  runtime->System<engine::EventSystem>();
  engine::SceneObject* roadside = Load("minigames/templates/RoadsidePainting.json");
  ASSERT_TRUE(roadside);
  engine::SceneObject* palette = roadside->Find("HousePalette");
  ASSERT_TRUE(palette);
  palette->SetActive(true);
  Frames(2);
  auto* screen = palette->GetComponent<game::ColorSelectionScreen>();
  ASSERT_TRUE(screen && screen->brush);
  for (engine::Color c : screen->mixedColors) EXPECT_GE(ContrastOnWhite(c), 1.8f) << c.r << " " << c.g << " " << c.b;

  Click(*palette->Find("Palette/EraserButton"));
  Click(*palette->Find("Palette/MixedButton"));
  std::vector<engine::Color> painted;
  engine::Vec2 at{200, 200};
  engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, at, 0, 1, 1});
  Frames(1);
  for (int i = 0; i < 10 * 60; ++i) {
    at.x = 320 + 250 * std::sin(static_cast<float>(i) * 0.1f);
    engine::Input::Push({engine::InputEvent::Kind::TouchMove, engine::Key::Unknown, at, 0, 1, 1});
    Frames(1);
    painted.push_back(screen->brush->BrushColor());
  }
  engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, at, 0, 1, 1});
  Frames(1);
  float weakest = 21;
  for (engine::Color c : painted) weakest = std::min(weakest, ContrastOnWhite(c));
  EXPECT_GE(weakest, 1.8f);
  // It went through every colour of the list.
  for (engine::Color want : screen->mixedColors)
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [&](engine::Color c) { return c == want; }))
        << want.r << " " << want.g << " " << want.b;
}

// The colouring mini-game's own template celebrates its end too, on the end's own frame and after the
// level has heard it; a second end announcement starts no second burst.
TEST_F(MiniGameTest, TheColouringMiniGameCelebratesItsEndOnce) {
  LevelInMiniGame();
  engine::SceneObject* coloring = Load("minigames/templates/ColoringMiniGame.json");
  ASSERT_TRUE(coloring);
  auto* party = coloring->GetComponent<game::MiniGameCelebration>();
  ASSERT_TRUE(party);
  Frames(5);
  EXPECT_EQ(party->Burst(), nullptr);
  coloring->GetComponent<MiniGameScript>()->StopMiniGane();
  EXPECT_EQ(game::LevelManager::GameState(), GameState::CARDRIVE);
  ASSERT_NE(party->Burst(), nullptr);
  engine::Ref<engine::SceneObject> first(party->Burst());
  coloring->GetComponent<MiniGameScript>()->StopMiniGane();
  EXPECT_EQ(party->Burst(), first.Get());
  Frames(static_cast<int>(game::MiniGameCelebration::SECONDS * 60) + 5);
  EXPECT_FALSE(first);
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
