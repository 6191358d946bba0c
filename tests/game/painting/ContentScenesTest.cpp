// The painting content as the game ships it: the colouring scene played by a script (paint a stroke,
// confirm, restart, find the picture again) and the stamp painting scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/ImageCodec.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenLocation.h"
#include "engine/ui/UISystem.h"
#include "game/core/AudioSystem.h"
#include "game/painting/ColorManager.h"
#include "game/painting/ColorSelectionScreen.h"
#include "game/painting/ConfirmFeedback.h"
#include "game/painting/HoldToClear.h"
#include "game/painting/SaveAndShow.h"
#include "game/painting/SaveFlight.h"
#include "game/painting/Selectable.h"
#include "tests/game/painting/PaintingFixture.h"

namespace painting_test {
namespace {

// Here shipped scenes are loaded from the content folder and played by text scripts that press,
// move and tap as a player would, after which textures, saved files and screenshots are checked.
// This function lets a script name an object, as in @ConfirmButton, by turning the name into a
// screen position; an unknown name gives no position. Load() must come before Play(), since names
// are looked up in the running scene. Saving happens in the background, so files are examined only
// after AwaitWrites().
std::optional<engine::Vec2> Locate(const std::string& name) {
  engine::SceneObject* object = engine::InputScript::FindObject(name);
  return object ? engine::ScreenLocation::Of(*object) : std::nullopt;
}

class ContentScenesTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    // The scenes come from the source tree, so the tests do not depend on the directory they are
    // started from.
    engine::ContentRoot::SetPath(std::string(DD_SOURCE_DIR) + "/content");
    std::error_code ec;
    // On Linux this link leads to the running program, which puts the pictures beside the test
    // binary whatever the working directory is.
    screenshots = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "painting-screenshots";
    std::filesystem::create_directories(screenshots, ec);
  }
  void TearDown() override {
    // Static listeners and the static instance are dropped while the runtime still exists, before
    // the base class takes it down.
    game::Selectable::OnClick_Selectable.Clear();
    game::ColorManager::instance.Reset();
    PaintingTest::TearDown();
  }
  void Load(const std::string& scene) {
    // The UI system has to exist before the scene brings in its buttons.
    runtime->System<engine::UISystem>();
    engine::AssetStore::Get();  // resolves the scene's asset references through the catalogue
    ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile("painting/scenes/" + scene + ".json")) << log.Lines().back();
  }
  // Plays a script to its end (at most `frames` frames).
  void Play(const std::string& text, int frames = 600) {
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Parse(text, &error);
    ASSERT_TRUE(script) << error;
    script->SetObjectLocator(&Locate);
    for (int i = 0; i < frames && !script->Finished(); ++i) {
      // Input due in a frame is handed over before the frame runs, so the game sees it in that
      // same frame.
      script->BeforeFrame();
      runtime->Step();
    }
    // A script lasts until its last command, so tests end theirs with a harmless move to 0 0 when
    // later frames are still needed, for example after a tap.
    ASSERT_TRUE(script->Finished());
  }
  template <class T>
  static T* Find(const std::string& name) {
    // Gives null when either the object or the component is missing, so callers assert before
    // using the result.
    engine::SceneObject* o = engine::Runtime::FindByName(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static int Count(const engine::Texture& t, engine::Color32 c) {
    int n = 0;
    // Only exact matches count; a pixel blended at a stroke's edge is left out.
    for (engine::Color32 p : t.Pixels()) n += p == c;
    return n;
  }
  void Shoot(const std::string& name) const {
    std::string path = (screenshots / name).string();
    ASSERT_TRUE(engine::Screenshot::Save(path));
    // Reading the file back and decoding it shows that a valid picture was written, not merely
    // that a file exists.
    auto bytes = engine::PersistentData::ReadAllBytes(path);
    ASSERT_TRUE(bytes && engine::ImageCodec::Decode(*bytes));
  }

  // Beside the test program, kept to be looked at.
  std::filesystem::path screenshots;
};

// Screen pixels of the script (origin top left) for world points of the 640 x 360 screen the camera
// shows 5 units above and below the centre.
std::string At(float worldX, float worldY) {
  // 360 pixels for 10 units make 36 pixels a unit, and y is turned over because the script counts
  // downwards. At(-6, 0.5) is 320 - 216 and 180 - 18, so "104 162".
  return std::to_string(static_cast<int>(320 + worldX * 36)) + " " +
         std::to_string(static_cast<int>(180 - worldY * 36));
}

TEST_F(ContentScenesTest, ColouringPictureIsPaintedConfirmedAndFoundAgainAfterARestart) {
  Load("ColoringScene");
  ASSERT_NE(Find<game::SpritePaint>("Painter"), nullptr);
  auto& painter = *Find<game::SpritePaint>("Painter");
  ASSERT_EQ(painter.paintables.size(), 2u);
  game::Paintable& car = *painter.paintables[0];
  EXPECT_EQ(car.PaintableSprite()->name, "coloring_car_fill");
  EXPECT_EQ(car.bufferTex->Width(), 512);
  EXPECT_EQ(car.bufferTex->Height(), 256);
  EXPECT_TRUE(car.borderTexture);
  EXPECT_EQ(painter.paintMaterial, painter.Brush()->PaintMaterial());  // one material asset
  ASSERT_NE(Find<game::ColorSelectionScreen>("Palette"), nullptr);
  EXPECT_EQ(Find<game::ColorSelectionScreen>("Palette")->selectables.size(), 10u);

  // A stroke across the car's body in the initial red, then the tick.
  Play("at frame 3 press " + At(-6, 0.5) + "\n" + "at frame 4 move " + At(-5, 0.6) + "\n" + "at frame 5 move " +
       At(-4, 0.7) + "\n" + "at frame 6 move " + At(-3, 0.8) + "\n" + "at frame 7 release " + At(-3, 0.8) + "\n" +
       "at frame 10 tap @ConfirmButton\n" + "at frame 14 move 0 0\n");
  const engine::Color32 red{255, 59, 59, 255};
  // Kept as a plain number, because the painter and its textures do not survive the restart below.
  int painted = Count(*car.bufferTex, red);
  EXPECT_GT(painted, 500);
  // The stroke stays on the car; the flower must be untouched, and yet it is saved along with it.
  EXPECT_EQ(PaintedPixels(*painter.paintables[1]->bufferTex), 0);
  // The files are written in the background; both the checks and the restart have to wait for
  // them.
  AwaitWrites();
  EXPECT_TRUE(engine::PersistentData::FileExists(PicturePath("coloring_car_fill")));
  EXPECT_TRUE(engine::PersistentData::FileExists(PicturePath("coloring_flower_fill")));
  Shoot("coloring_painted.png");

  Restart();
  Load("ColoringScene");
  Frames(2);
  // Everything is looked up again, since the earlier references belong to the scene before the
  // restart.
  game::SpritePaint* again = Find<game::SpritePaint>("Painter");
  ASSERT_NE(again, nullptr);
  // An equal count of exactly this red means the picture came back without a change in the painted
  // colour.
  EXPECT_EQ(Count(*again->paintables[0]->bufferTex, red), painted);
  Shoot("coloring_after_restart.png");
}

TEST_F(ContentScenesTest, TheColouringUndoButtonTakesBackStrokesOnBothPictures) {
  Load("ColoringScene");
  auto& painter = *Find<game::SpritePaint>("Painter");
  game::Paintable& car = *painter.paintables[0];
  game::Paintable& flower = *painter.paintables[1];
  // A stroke on the car, a fast one across the flower (two samples far apart), then undo twice.
  Play("at frame 3 press " + At(-6, 0.5) + "\n" + "at frame 4 move " + At(-3, 0.8) + "\n" + "at frame 5 release " +
       At(-3, 0.8) + "\n" + "at frame 8 press " + At(3.6, 2.5) + "\n" + "at frame 9 move " + At(5.6, 0) + "\n" +
       "at frame 10 release " + At(5.6, 0) + "\n");
  int onCar = PaintedPixels(*car.bufferTex);
  ASSERT_GT(onCar, 0);
  ASSERT_GT(PaintedPixels(*flower.bufferTex), 0);
  Shoot("coloring_two_strokes.png");
  Play("at frame 1 tap @UndoButton\n");
  EXPECT_EQ(PaintedPixels(*flower.bufferTex), 0);
  EXPECT_EQ(PaintedPixels(*car.bufferTex), onCar);
  Play("at frame 1 tap @UndoButton\n");
  EXPECT_EQ(PaintedPixels(*car.bufferTex), 0);
  Shoot("coloring_undone.png");
}

TEST_F(ContentScenesTest, ConfirmingAColouringPictureSoundsAndPopsTheTick) {
  engine::SceneObject& root = engine::SceneObject::Create("Audio");
  // Loading the scene would otherwise remove the audio object, so it is marked before Load().
  engine::KeepAcrossLoads(root);
  root.AddComponent<game::AudioSystem>().Init();
  Load("ColoringScene");
  auto* feedback = Find<game::ConfirmFeedback>("ConfirmButton");
  ASSERT_NE(feedback, nullptr);
  // The sound loads on a worker thread.
  for (int i = 0; i < 3000 && !engine::AssetStore::Get().IsLoaded(feedback->confirmSFX); ++i) {
    Frames(1);
    // The worker runs in real time, which simulated frames do not wait for; the short sleep gives
    // it a chance, for up to 3000 rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(2);
  auto* effects = root.Find("SFXPlayer")->GetComponent<engine::AudioSource>();
  // Silence first, so that the sound found after the tap must come from the tap.
  ASSERT_FALSE(effects->IsPlaying());
  Play("at frame 2 tap @ConfirmButton\n");
  EXPECT_TRUE(effects->IsPlaying());
  EXPECT_TRUE(feedback->animator->IsInState("Confirm"));
  // One second is enough for the tick's animation to play out and return to rest.
  Frames(60);
  EXPECT_TRUE(feedback->animator->IsInState("Idle"));
  AwaitWrites();
  EXPECT_TRUE(engine::PersistentData::FileExists(PicturePath("coloring_car_fill")));  // and saved as well
}

TEST_F(ContentScenesTest, PaletteButtonsOfTheColouringSceneSetTheBrush) {
  Load("ColoringScene");
  ASSERT_NE(Find<game::SpritePaint>("Painter"), nullptr);
  auto& painter = *Find<game::SpritePaint>("Painter");
  Play("at frame 3 tap @GreenButton\n");
  EXPECT_EQ(painter.Brush()->BrushColor(), (engine::Color{0x33 / 255.0f, 0xCC / 255.0f, 0x44 / 255.0f, 1}));
  // Each Play() parses a new script whose frames count from its own beginning, so frame 1 here
  // comes after the green tap.
  Play("at frame 1 tap @EraserButton\n");
  EXPECT_EQ(painter.Brush()->UseEraser(), 1);
  Play("at frame 1 tap @MixedButton\n");
  // Choosing mixed colours has to switch the eraser off as well, or the brush would go on erasing.
  EXPECT_EQ(painter.Brush()->UseEraser(), 0);
  EXPECT_TRUE(Find<game::ColorSelectionScreen>("Palette")->isMixedColorMode);
}

TEST_F(ContentScenesTest, StampPaintingSceneStampsSavesAndShowsThePicture) {
  Load("StampPaintingScene");
  ASSERT_NE(Find<game::SaveAndShow>("Saver"), nullptr);
  ASSERT_TRUE(Find<game::SaveAndShow>("Saver")->ATexture);
  ASSERT_TRUE(game::ColorManager::instance);
  ASSERT_NE(engine::Runtime::FindByName("DrawingStore"), nullptr);
  engine::SceneObject& store = *engine::Runtime::FindByName("DrawingStore");

  Play("at frame 3 tap @BlueColour\n" + std::string("at frame 5 press ") + At(-1, 0.5) + "\n" + "at frame 6 move " +
       At(0, 0.5) + "\n" + "at frame 7 move " + At(1, 0.5) + "\n" + "at frame 8 release " + At(1, 0.5) + "\n" +
       "at frame 10 tap @SaveButton\n" + "at frame 12 move 0 0\n");
  ASSERT_GE(store.ChildCount(), 3);
  EXPECT_EQ(store.GetChild(0).GetComponent<engine::SpriteRenderer>()->color, game::ColorManager::BLUE);
  AwaitWrites();
  ASSERT_TRUE(engine::PersistentData::FileExists(Find<game::SaveAndShow>("Saver")->LastSavedPath()));
  Shoot("stamp_painted.png");

  // The picture flies into the gallery icon as it is saved, shrinking, and is gone when it lands.
  auto* flight = Find<game::SaveFlight>("Saver");
  ASSERT_NE(flight, nullptr);
  engine::SceneObject* flying = engine::Runtime::FindByName("FlyingPicture");
  ASSERT_NE(flying, nullptr);
  Play("at frame " + std::to_string(engine::Time::frameCount() + 2) + " move 0 0\n");
  EXPECT_TRUE(flying->ActiveSelf());
  EXPECT_TRUE(flight->Flying());
  EXPECT_LT(flying->GetTransform().localScale().x, 1.0f);  // shrinking on its way to the icon
  Frames(static_cast<int>(game::SaveFlight::FLIGHT_SECONDS * 60) + 2);
  EXPECT_FALSE(flying->ActiveSelf());
  EXPECT_FALSE(flight->Flying());
}

TEST_F(ContentScenesTest, TheStampPictureIsOneDrawingAreaClearedOnlyByAHoldAndEveryStepTakenBack) {
  Load("StampPaintingScene");
  engine::SceneObject& store = *engine::Runtime::FindByName("DrawingStore");
  // The stamps and lines shown (the palette's stamp template is tagged too, and never shown).
  auto strokeCount = [] {
    size_t n = 0;
    for (engine::SceneObject* o : engine::Runtime::FindAllWithTag("Brush"))
      n += o->ActiveInHierarchy() && !o->IsPrototype();
    return n;
  };
  // Script steps count frames from the start of the run: `in(n)` is n frames from now.
  auto in = [](int n) { return "at frame " + std::to_string(engine::Time::frameCount() + n) + " "; };
  // A stroke that starts on the picture's edge, far from the car, stamps from where it starts, and a
  // stroke that comes in from a palette button stamps from where it enters.
  Play(in(2) + "press " + At(-8, 4) + "\n" + in(3) + "move " + At(-7.5, 3.5) + "\n" + in(4) + "release " +
       At(-7.5, 3.5) + "\n");
  size_t first = strokeCount();
  EXPECT_GE(first, 2u);
  EXPECT_EQ(store.ChildCount(), first);
  Play(in(2) + "press @RedColour\n" + in(4) + "move " + At(-2, -1) + "\n" + in(6) + "move " + At(-1, -1) + "\n" +
       in(8) + "release " + At(-1, -1) + "\n");
  EXPECT_GT(strokeCount(), first);
  size_t two = strokeCount();

  // A tap on the bubble clears nothing; a hold of a second fills it and clears the picture.
  auto* clear = Find<game::HoldToClear>("ClearButton");
  ASSERT_NE(clear, nullptr);
  Play(in(2) + "tap @ClearButton\n" + in(30) + "move 0 0\n");
  EXPECT_EQ(strokeCount(), two);
  Play(in(2) + "press @ClearButton\n" + in(32) + "move @ClearButton\n");
  EXPECT_GT(clear->Progress(), 0.3f);
  EXPECT_EQ(strokeCount(), two);  // half full: nothing cleared yet
  Play(in(40) + "release @ClearButton\n");
  EXPECT_EQ(strokeCount(), 0u);
  Shoot("stamp_cleared.png");

  // Undo brings the cleared picture back, then takes back the strokes one at a time.
  Play(in(1) + "tap @UndoButton\n" + in(3) + "move 0 0\n");
  EXPECT_EQ(strokeCount(), two);
  Play(in(1) + "tap @UndoButton\n" + in(3) + "move 0 0\n");
  EXPECT_EQ(strokeCount(), first);
  Play(in(1) + "tap @UndoButton\n" + in(3) + "move 0 0\n");
  EXPECT_EQ(strokeCount(), 0u);
}

}  // namespace
}  // namespace painting_test
