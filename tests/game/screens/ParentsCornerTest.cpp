// The parents' corner on the home scene with the game's own content, played with taps through the
// pointer event system and the back key: the gate in front of it, the sound levels, the gallery, the
// progress reset and the links.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "game/core/AudioSystem.h"
#include "game/core/SceneBuilder.h"
#include "game/screens/GameProgress.h"
#include "game/screens/ParentsCornerScreen.h"
#include "game/screens/PictureGallery.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using game::ParentsCornerScreen;
using game::PictureGallery;

// Starts each test on the home scene with consent recorded and ends it with the corner's statics
// and the environment put away. The helpers go through the player's own route: OpenCorner passes
// the gate, and the tests then tap objects by name. Tap returns false for an object that is not on
// the screen, so ASSERT_TRUE(Tap(...)) also checks that the button is there.
class ParentsCornerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Stored before the home scene loads: a recorded value keeps the consent check from putting
    // its own screen up.
    engine::Preferences::SetInt("POLICY_STATUS", 1);
    ParentsCornerScreen::ResetForNewRun();
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("HomeScene"));
    ASSERT_TRUE(FramesUntil([] { return engine::Runtime::Get().ActiveScene().Name() == "HomeScene"; }));
    Frames(5);
    // Lies inside the test's temporary data folder, so copies never reach the real user's pictures
    // and go away with that folder in the base TearDown. It is not created here, which leaves that
    // to the code that saves a copy.
    _pictures = Data() / "user-pictures";
    setenv("XDG_PICTURES_DIR", _pictures.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run after this one.
    unsetenv("XDG_PICTURES_DIR");
    ParentsCornerScreen::ResetForNewRun();
    ScreensTest::TearDown();
  }
  static fs::path Data() { return engine::PersistentData::Path(); }
  static ParentsCornerScreen* Corner() { return ParentsCornerScreen::Current(); }
  // The corner must exist, be the current screen and have no screen change running; a tap sent
  // during a change could be lost.
  static bool CornerShown() { return Corner() && Current() == Corner() && Idle(); }
  void TapBack() {
    // TapBackKey steps a frame for the key-down but only queues the key-up. The extra frame takes
    // in the release, so that the next back tap counts as a new press.
    TapBackKey();
    Frames(1);
  }
  // Through the gear and a solved gate.
  void OpenCorner() {
    // A failed ASSERT in a helper ends the helper and not the test that called it, so the first
    // failure reported is the one to read.
    ASSERT_TRUE(Tap("ParentsCornerButton"));
    // Waits until the question has been drawn, because Type below takes its digits from the
    // answer.
    ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
    Type(Gate()->Answer());
    ASSERT_TRUE(FramesUntil([] { return CornerShown(); }));
    Frames(30);  // its entrance has played
  }
  // A tap at a fraction of a slider's track, as a finger would put it there.
  void TapSlider(const std::string& slider, float fraction) {
    // The path starts at the screen and names the slider, as both sliders have a HandleArea of
    // their own.
    engine::SceneObject* area = engine::InputScript::FindObject("ParentsCornerScreen/Panel/" + slider + "/HandleArea");
    ASSERT_NE(area, nullptr);
    auto centre = engine::ScreenLocation::Of(*area);
    ASSERT_TRUE(centre);
    // The rect is in canvas units while touches are in screen pixels; the canvas scale factor
    // converts one into the other.
    float width =
        area->GetComponent<engine::RectTransform>()->rect().width * game::ScreenManager::Canvas()->scaleFactor();
    // Measured from the centre of the track: with a width of 200 pixels, fraction 0.2 lands 60
    // pixels left of the centre and fraction 0 lands 100 left, on the track's very start.
    engine::Vec2 at{centre->x + (fraction - 0.5f) * width, centre->y};
    engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, at, 0, 1, 1});
    // Press and release each get a frame of their own, so the event system sees the finger down
    // before it is lifted.
    Frames(1);
    engine::Input::Push({engine::InputEvent::Kind::TouchUp, engine::Key::Unknown, at, 0, 1, 1});
    Frames(1);
  }
  static void WritePicture(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    engine::Image image;
    image.width = w;
    image.height = h;
    // Four bytes for each pixel, one opaque colour throughout: an 8 x 8 picture gives 256 bytes.
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {200, 40, 90, 255});
    auto png = engine::ImageCodec::EncodePng(image);
    ASSERT_TRUE(png);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the helper returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  }
  static std::string Message() { return Corner()->messageText->text; }
  // Counts the slots in use on the page shown now, not the pictures in the gallery: nine pictures
  // give 8 on the first page and 1 on the second.
  static int ThumbnailsShown() {
    int n = 0;
    for (auto& t : Corner()->thumbnails) n += t->Owner().ActiveSelf();
    return n;
  }
  fs::path _pictures;
};

TEST_F(ParentsCornerTest, TheGearAsksTheGateAndOnlyAPassOpensTheCorner) {
  ASSERT_TRUE(Tap("ParentsCornerButton"));
  ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
  TapClose();
  // Three seconds at 60 frames each, time enough for a corner or a scene load that was wrongly
  // started to show itself.
  Frames(3 * 60);
  EXPECT_EQ(Corner(), nullptr);
  // The tap on the gear was not a tap on the play area behind it.
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());

  // Three wrong answers: no corner, and the next tap on the gear gets the clock.
  ASSERT_TRUE(Tap("ParentsCornerButton"));
  ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
  // Each call types one wrong answer and waits out its verdict. The third one makes the gate close
  // by itself, which the next wait relies on.
  for (int i = 0; i < 3; ++i) AnswerWrong();
  ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }, 120));
  EXPECT_EQ(Corner(), nullptr);
  ASSERT_TRUE(Tap("ParentsCornerButton"));
  // Does not wait for an answer as the other places do, since this gate is expected to show the
  // clock instead of a question.
  ASSERT_TRUE(FramesUntil([] { return Gate() && Idle(); }));
  EXPECT_TRUE(Gate()->IsWaiting());
  // Nobody touches the gate here: the clock has to leave by itself within 400 frames, and without
  // opening the corner.
  ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }, 400));
  EXPECT_EQ(Corner(), nullptr);

  // A full waiting time counted in frames from here, so the lock is over no matter how much of it
  // had passed when the clock closed.
  Frames(static_cast<int>(game::ParentalGateWait::WAIT_SECONDS * 60));
  OpenCorner();
  EXPECT_TRUE(Corner()->IsActive());
}

TEST_F(ParentsCornerTest, TheBackKeyClosesWhatIsOnTopThenTheCornerAndHomeStays) {
  // Written before the corner opens, so that the gallery has a picture to show and there is
  // something the back key could wrongly delete.
  WritePicture(Data() / "Pictures" / "stamps-1.png", 64, 36);
  OpenCorner();
  ASSERT_TRUE(Tap("GalleryButton"));
  ASSERT_TRUE(Tap("Thumb1"));
  ASSERT_TRUE(Corner()->picturePanel->ActiveSelf());
  ASSERT_TRUE(Tap("DeleteButton"));
  ASSERT_TRUE(Corner()->IsConfirming());
  // One layer that a single back key should close, with the check that it is gone; the name goes
  // into the failure message.
  struct Step {
    const char* closes;
    std::function<bool()> gone;
  };
  // Topmost layer first, the reverse of the order in which the taps above opened them.
  const Step steps[] = {
      {"the question", [] { return !Corner()->IsConfirming() && !Corner()->confirmPanel->ActiveSelf(); }},
      {"the picture", [] { return !Corner()->picturePanel->ActiveSelf(); }},
      {"the gallery", [] { return !Corner()->galleryPanel->ActiveSelf(); }},
      {"the corner", [] { return !Corner(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.closes);
    // One press for each step and no waiting afterwards: a layer that needed a second press, or a
    // press that closed two layers, would put the later steps out of line.
    TapBack();
    EXPECT_TRUE(step.gone());
  }
  // Corner() is already null by now, but the screen manager may still be finishing the change, so
  // it gets up to 60 frames.
  ASSERT_TRUE(FramesUntil([] { return !Current() && Idle(); }, 60));
  EXPECT_TRUE(fs::exists(Data() / "Pictures" / "stamps-1.png"));  // nothing was deleted on the way
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "HomeScene");
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
}

TEST_F(ParentsCornerTest, TheSlidersAndTheMuteSetTheLevelsAtOnceAndKeepThem) {
  OpenCorner();
  game::AudioSystem& audio = *game::AudioSystem::Instance();
  // The slider works in steps of ten percent: a tap at 0.2 of the track is slider value 2, volume
  // 0.2 and the text "20 %".
  TapSlider("MusicSlider", 0.2f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.2f);
  EXPECT_EQ(Corner()->musicValue->text, "20 %");
  TapSlider("EffectsSlider", 0.0f);
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0);
  EXPECT_EQ(Corner()->effectsValue->text, "0 %");
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.2f);  // each slider its own channel
  ASSERT_TRUE(Tap("MuteButton"));
  EXPECT_TRUE(audio.Muted());
  EXPECT_EQ(Corner()->muteLabel->text, "Sound is off");
  EXPECT_TRUE(Corner()->soundOffIcon->ActiveSelf());
  EXPECT_TRUE(log.Contains("Audio levels set: music 20 %, effects 0 %, muted"));

  // On disk already, as a killed run would leave it.
  engine::Preferences::Open(Data().string());
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(game::AudioSystem::MUSIC_VOLUME_KEY), 0.2f);
  // The default of 1 tells a stored 0 from a missing key, which would read as 1 and fail.
  EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(game::AudioSystem::EFFECTS_VOLUME_KEY, 1), 0);
  EXPECT_EQ(engine::Preferences::GetInt(game::AudioSystem::SOUND_MUTED_KEY), 1);

  // Shown again as set.
  TapBack();
  ASSERT_TRUE(FramesUntil([] { return !Current() && Idle(); }, 60));
  OpenCorner();
  // The slider holds tenths, so the stored volume 0.2 comes back as 2.
  EXPECT_FLOAT_EQ(Corner()->musicSlider->value(), 2);
  EXPECT_FLOAT_EQ(Corner()->effectsSlider->value(), 0);
  EXPECT_EQ(Corner()->muteLabel->text, "Sound is off");
}

TEST_F(ParentsCornerTest, TheGalleryShowsEverySavedPictureAndNothingElse) {
  // Seven of these and the two paintings below make nine pictures, one more than a page of eight
  // holds, which forces a second page.
  for (int i = 1; i <= 7; ++i) WritePicture(Data() / "Pictures" / ("stamps-" + std::to_string(i) + ".png"), 128, 72);
  WritePicture(Data() / "Car_body.png", 60, 40);          // a car's garage paint
  WritePicture(Data() / "Coloring_car.png", 80, 80);      // a colouring picture
  WritePicture(Data() / "MoreApps" / "thumb.png", 8, 8);  // a cache, not a picture
  std::ofstream(Data() / "Pictures" / "notes.txt") << "not a picture";
  // Named like a file whose writing was cut short: the marker and a number follow the .png, so it
  // must not be listed.
  WritePicture(Data() / "Pictures" / ("half.png" + std::string(engine::PersistentData::TEMP_MARKER) + "1"), 8, 8);
  OpenCorner();
  ASSERT_TRUE(Tap("GalleryButton"));
  // Seven stamps, the car's paint and the colouring picture; the cached thumbnail, the text file
  // and the unfinished file are left out.
  ASSERT_EQ(Corner()->Pictures().size(), 9u);
  EXPECT_EQ(ThumbnailsShown(), 8);
  EXPECT_EQ(Corner()->pageText->text, "1 / 2");
  EXPECT_FALSE(Corner()->previousPageButton->ActiveSelf());
  EXPECT_FALSE(Corner()->emptyText->Owner().ActiveSelf());
  // The first slot has to hold one of the stamps for the ratio below: 128 / 72 is about 1.78,
  // while the car's paint has 1.5 and the colouring picture 1.
  auto* thumb = Corner()->thumbnails[0]->GetComponentInChildren<engine::RawImage>(true);
  ASSERT_TRUE(thumb->texture);
  // Kept in shape inside its frame: 128 x 72 fills the frame's width.
  EXPECT_NEAR(thumb->rectTransform().sizeDelta().x / thumb->rectTransform().sizeDelta().y, 128.0f / 72.0f, 0.01f);

  ASSERT_TRUE(Tap("NextPage"));
  EXPECT_EQ(ThumbnailsShown(), 1);
  EXPECT_EQ(Corner()->pageText->text, "2 / 2");
  EXPECT_FALSE(Corner()->nextPageButton->ActiveSelf());
  ASSERT_TRUE(Tap("Thumb1"));
  // Slot names count from 1 within the page, the list from 0 over all pages: Thumb1 on page two is
  // 8 + 0, index 8.
  EXPECT_EQ(Corner()->ShownPicture(), Corner()->Pictures()[8]);
  EXPECT_TRUE(Corner()->largePicture->texture);
  EXPECT_TRUE(Corner()->picturePanel->ActiveSelf());
  ASSERT_TRUE(Tap("PictureBack"));
  // Can be tapped only if leaving the picture returned to page two, because page one hides this
  // button.
  ASSERT_TRUE(Tap("PreviousPage"));
  EXPECT_EQ(ThumbnailsShown(), 8);
}

TEST_F(ParentsCornerTest, AnEmptyGalleryTellsSo) {
  OpenCorner();
  ASSERT_TRUE(Tap("GalleryButton"));
  EXPECT_EQ(ThumbnailsShown(), 0);
  EXPECT_TRUE(Corner()->emptyText->Owner().ActiveSelf());
  // Without pictures the page text stays empty instead of counting pages that do not exist.
  EXPECT_EQ(Corner()->pageText->text, "");
}

TEST_F(ParentsCornerTest, DeletingAPictureAsksTwiceAndADoubleTapIsNoAnswer) {
  fs::path picture = Data() / "Pictures" / "stamps-1.png";
  WritePicture(picture, 64, 36);
  WritePicture(Data() / "Pictures" / "stamps-2.png", 64, 36);
  OpenCorner();
  ASSERT_TRUE(Tap("GalleryButton"));
  ASSERT_TRUE(Tap("Thumb1"));
  // Taken from the screen, since which of the two files sits in the first slot is up to the
  // gallery's order. It is a copy, still valid after the picture is gone.
  fs::path shown = Corner()->ShownPicture();

  // No keeps it.
  ASSERT_TRUE(Tap("DeleteButton"));
  EXPECT_TRUE(Corner()->confirmPanel->ActiveSelf());
  Frames(60);
  ASSERT_TRUE(Tap("ConfirmNo"));
  EXPECT_FALSE(Corner()->confirmPanel->ActiveSelf());
  EXPECT_TRUE(fs::exists(shown));

  // A Yes right after the question came (a double tap) is dropped; a later one deletes.
  ASSERT_TRUE(Tap("DeleteButton"));
  // Comes within the guard time: the tap itself does land, but it neither deletes nor closes the
  // question.
  ASSERT_TRUE(Tap("ConfirmYes"));
  EXPECT_TRUE(fs::exists(shown));
  EXPECT_TRUE(Corner()->IsConfirming());
  // The cast rounds down to whole frames; the frames already used by the dropped tap make up for
  // it.
  Frames(static_cast<int>(ParentsCornerScreen::CONFIRM_GUARD_SECONDS * 60));
  ASSERT_TRUE(Tap("ConfirmYes"));
  EXPECT_FALSE(fs::exists(shown));
  EXPECT_FALSE(Corner()->picturePanel->ActiveSelf());
  // The list is read anew after the deletion, so the gallery behind the closed picture shows the
  // one that is left.
  EXPECT_EQ(Corner()->Pictures().size(), 1u);
  EXPECT_EQ(ThumbnailsShown(), 1);
  EXPECT_EQ(Message(), "The picture was deleted");
}

TEST_F(ParentsCornerTest, ACopyLandsInTheUserPicturesFolderUnderTheGamesNameAndTheDate) {
  fs::path picture = Data() / "Coloring_car.png";
  WritePicture(picture, 50, 30);
  OpenCorner();
  ASSERT_TRUE(Tap("GalleryButton"));
  ASSERT_TRUE(Tap("Thumb1"));
  ASSERT_TRUE(Tap("SaveCopyButton"));
  ASSERT_TRUE(Tap("SaveCopyButton"));  // twice in the same second: a second name, nothing overwritten
  std::vector<fs::path> copies;
  // The iterator throws when the folder is missing, so this also relies on the first copy having
  // created it.
  for (const auto& e : fs::directory_iterator(_pictures)) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 2u);
  std::sort(copies.begin(), copies.end());
  // Date and time as digits with dots in the time, then an optional " 2" for a name already taken.
  // It is optional because the two taps may also fall on either side of a full second.
  std::regex name(R"(Doodle Drive \d{4}-\d{2}-\d{2} \d{2}\.\d{2}\.\d{2}( 2)?\.png)");
  for (const auto& copy : copies) {
    EXPECT_TRUE(std::regex_match(copy.filename().string(), name)) << copy;
    // Compares sizes only: enough to notice a cut-off or newly encoded picture, but not a
    // comparison of the contents.
    EXPECT_EQ(fs::file_size(copy), fs::file_size(picture));
  }
  EXPECT_NE(Message().find("Saved a copy in " + _pictures.string()), std::string::npos) << Message();
  EXPECT_TRUE(fs::exists(picture));  // a copy, not a move

  // A folder that cannot be written: said so, and the picture stays.
  setenv("XDG_PICTURES_DIR", "/proc/doodle-drive-pictures", 1);
  // The folder is looked up anew for each copy, so the changed variable counts although the corner
  // stayed open. /proc takes no new folders even from root, so this fails for whichever user runs
  // the tests.
  ASSERT_TRUE(Tap("SaveCopyButton"));
  EXPECT_EQ(Message(), "The copy could not be written in /proc/doodle-drive-pictures");
  EXPECT_TRUE(fs::exists(picture));
}

TEST_F(ParentsCornerTest, TheResetForgetsProgressAfterASecondQuestionAndKeepsTheSettings) {
  // One key of each kind that counts as progress, next to a chosen car and a sound level that must
  // outlive the reset.
  engine::Preferences::SetInt("Coins", 1500);
  engine::Preferences::SetInt("Engine0", 2);
  engine::Preferences::SetInt("Suspension3", 1);
  engine::Preferences::SetInt("c10001", 1);
  engine::Preferences::SetInt("SelectedCar", 2);
  engine::Preferences::SetFloat(game::AudioSystem::MUSIC_VOLUME_KEY, 0.4f);
  engine::Preferences::Save();
  std::ofstream(Data() / game::GameProgress::DECORATIONS_FILE) << "{}";
  WritePicture(Data() / "Car_body.png", 60, 40);
  OpenCorner();
  ASSERT_TRUE(Tap("ResetButton"));
  EXPECT_TRUE(engine::Preferences::HasKey("Coins"));  // not before the answer
  // Lets the guard time of the question pass, as a Yes given at once would be dropped.
  Frames(60);
  ASSERT_TRUE(Tap("ConfirmYes"));
  for (const char* key : {"Coins", "Engine0", "Suspension3", "c10001"})
    EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  // LAUNCH_COUNT is not set by this test but by the running game. Its survival shows that the
  // reset picks out keys and does not clear the whole store.
  for (const char* key : {"SelectedCar", "POLICY_STATUS", "MUSIC_VOLUME", "LAUNCH_COUNT"})
    EXPECT_TRUE(engine::Preferences::HasKey(key)) << key;
  EXPECT_FALSE(fs::exists(Data() / game::GameProgress::DECORATIONS_FILE));
  EXPECT_TRUE(fs::exists(Data() / "Car_body.png"));  // pictures are not progress
  EXPECT_EQ(Message(), "The game starts again from nothing");
  engine::Preferences::Open(Data().string());  // saved at once
  EXPECT_FALSE(engine::Preferences::HasKey("Coins"));
}

TEST(GameProgressTest, ProgressKeysAreTheCoinsTheUpgradesAndTheRecords) {
  struct Case {
    const char* key;
    bool progress;
  };
  // The pattern is a known prefix followed by digits, in exact case: "c5001" counts, while "c"
  // lacks the digits, "cat" goes on with letters and "coins" differs from "Coins" in its first
  // letter.
  const Case cases[] = {{"Coins", true},         {"Engine0", true},        {"Speed12", true},
                        {"Suspension3", true},   {"c5001", true},          {"c", false},
                        {"Engine", false},       {"EngineX", false},       {"coins", false},
                        {"SelectedCar", false},  {"SelectedLevel", false}, {"POLICY_STATUS", false},
                        {"MUSIC_VOLUME", false}, {"index", false},         {"cat", false}};
  for (const Case& c : cases) EXPECT_EQ(game::GameProgress::IsProgressKey(c.key), c.progress) << c.key;
}

TEST_F(ParentsCornerTest, EachLinkAsksItsOwnGateWhosePassOpensThePageAndNothingElse) {
  struct Case {
    const char* button;
    bool solve;
  };
  // The privacy link comes twice, solved and given up, so the same button is seen with both
  // outcomes.
  for (Case c : {Case{"PrivacyButton", true}, Case{"TermsButton", true}, Case{"PrivacyButton", false}}) {
    SCOPED_TRACE(std::string(c.button) + (c.solve ? " solved" : " given up"));
    // The record belongs to the fixture and would otherwise still hold the address from the case
    // before.
    opened.clear();
    OpenCorner();
    // Copied while the corner is up, since it is gone by the end of the case. The std::string
    // makes the comparison one of text and not of pointers.
    std::string url =
        c.button == std::string("PrivacyButton") ? Corner()->privacyPolicyURL : Corner()->termsOfServiceURL;
    ASSERT_TRUE(Tap(c.button));
    ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
    EXPECT_TRUE(opened.empty());  // the pass that opened the corner counts for nothing here
    if (c.solve) {
      Type(Gate()->Answer());
    } else {
      TapClose();
    }
    // Waits for the gate to go with no screen taking its place, so the corner does not return
    // after a pass or after giving up.
    ASSERT_TRUE(FramesUntil([] { return !Gate() && !Current() && Idle(); }, 120));
    EXPECT_EQ(opened, c.solve ? std::vector<std::string>{url} : std::vector<std::string>{});
    // Half a second more, in case the corner came back late.
    Frames(30);
    EXPECT_EQ(Corner(), nullptr);  // back in only through the gear and a gate of its own
  }
}

TEST(PictureGalleryTest, TheUserPicturesFolderFollowsTheXdgRules) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  fs::path home = fs::temp_directory_path() / ("dd-home-" + std::to_string(getpid()));
  fs::create_directories(home / ".config");
  struct Case {
    const char* env;       // XDG_PICTURES_DIR, or null
    const char* userDirs;  // the line in user-dirs.dirs, or null
    std::string expected;
  };
  // From the strongest source to the weakest: an absolute variable wins, a relative one is ignored
  // in favour of the file, where $HOME is filled in. A relative path in the file is ignored as
  // well, and what remains is Pictures in the home folder.
  const Case cases[] = {
      {"/srv/pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pictures"},
      {"relative/pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", (home / "Bilder").string()},
      {nullptr, "XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
      {nullptr, "XDG_PICTURES_DIR=\"photos\"", (home / "Pictures").string()},
      {nullptr, nullptr, (home / "Pictures").string()},
  };
  // getenv gives null for an unset variable, and a std::string must not be built from null. The
  // copy is needed because the setenv below may invalidate the pointer.
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  // Without it the configuration folder is .config under HOME, which is where the cases write
  // their file.
  unsetenv("XDG_CONFIG_HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "no XDG_PICTURES_DIR");
    if (c.env) {
      setenv("XDG_PICTURES_DIR", c.env, 1);
    } else {
      unsetenv("XDG_PICTURES_DIR");
    }
    // Clears the file of the case before, so a null userDirs really means no file; removing one
    // that is not there is no error.
    fs::remove(home / ".config" / "user-dirs.dirs");
    if (c.userDirs)
      std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << c.userDirs << "\n";
    EXPECT_EQ(PictureGallery::UserPicturesFolder(), c.expected);
  }
  unsetenv("XDG_PICTURES_DIR");
  setenv("HOME", oldHome.c_str(), 1);
  fs::remove_all(home);
}

}  // namespace
}  // namespace screens_test
