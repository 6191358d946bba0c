// Saving what a camera renders into a texture, and showing it as the car body's sprite.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/storage/ImageCodec.h"
#include "game/painting/SaveAndShow.h"
#include "tests/game/painting/PaintingFixture.h"

namespace painting_test {
namespace {

using engine::Color32;

// The fixture ties one saver to a small render texture and puts one object tagged as the car body
// into the scene. The tests step it through frames: a save takes its pixels once a frame's drawing
// is done, the file follows when the writes are awaited, and Show then turns that file into the
// body's sprite.
class SaveAndShowTest : public PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    // Width and height differ, so the fitting test has proportions to keep and a swapped pair
    // would show.
    picture = std::make_shared<engine::RenderTexture>(8, 4);
    engine::SceneObject& o = engine::SceneObject::Create("Saver");
    saver = &o.AddComponent<game::SaveAndShow>();
    saver->ATexture = picture;
    engine::SceneObject& body = engine::SceneObject::Create("Car Body");
    body.tag = "CarBody";
    bodyRenderer = &body.AddComponent<engine::SpriteRenderer>();
    bodyRenderer->sprite = engine::Sprite::Create(MakeTexture(2, 2, WHITE), engine::Rect(0, 0, 2, 2), {0.5f, 0.5f});
  }
  void Fill(Color32 c) { picture->Fill(c); }
  // The colour of the stored picture's bottom-left pixel.
  Color32 StoredCorner() const {
    // A missing or undecodable file gives a default colour instead of dereferencing an empty
    // result.
    auto bytes = engine::PersistentData::ReadAllBytes(saver->LastSavedPath());
    if (!bytes) return {};
    auto image = engine::ImageCodec::Decode(*bytes);
    if (!image) return {};
    // Decoded rows run from the top down, so the bottom row is the last one: for the 8 x 4 picture
    // the offset is 3 * 8 * 4 = 96 bytes.
    const uint8_t* p = &image->rgba[static_cast<size_t>(image->height - 1) * image->width * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // The tag is what marks an object as a stamp for Show to remove. Callers keep the result in a
  // Ref, which turns false once the object is destroyed.
  engine::SceneObject& Stamp() {
    engine::SceneObject& s = engine::SceneObject::Create("Stamp");
    s.tag = "Brush";
    return s;
  }

  std::shared_ptr<engine::RenderTexture> picture;
  // Both raw pointers refer to components held by scene objects; the fixture does not own them.
  game::SaveAndShow* saver = nullptr;
  engine::SpriteRenderer* bodyRenderer = nullptr;
};

TEST_F(SaveAndShowTest, EverySaveIsAPngOfItsOwnInThePicturesFolder) {
  const std::string folder = dataDir + "/Pictures";
  EXPECT_EQ(game::SaveAndShow::PicturesFolder(), folder);
  Fill(RED);
  saver->Save();
  Frames(1);
  saver->Save();  // at once again: a second name, before the first file is written
  Frames(1);
  AwaitWrites();
  EXPECT_EQ(saver->LastSavedPath(), folder + "/picture-0002.png");
  for (const char* name : {"picture-0001.png", "picture-0002.png"}) {
    SCOPED_TRACE(name);
    auto bytes = engine::PersistentData::ReadAllBytes(folder + "/" + name);
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(engine::ImageCodec::Decode(*bytes));
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir + "savedImage"));
  EXPECT_TRUE(log.Contains(folder + "/picture-0002.png"));
  EXPECT_EQ(engine::RenderTexture::Active(), picture);  // left as the active target
  // The active target is global state, so it is cleared before the next test starts.
  engine::RenderTexture::SetActive(nullptr);
}

TEST_F(SaveAndShowTest, APictureKeptBesideTheDataFolderMovesIntoThePicturesFolderOnce) {
  const std::string folder = dataDir + "/Pictures";
  std::filesystem::create_directories(folder);
  // With number 1 taken, the moved picture has to get number 2. The contents are plain text, since
  // moving does not need a decodable picture.
  ASSERT_TRUE(engine::PersistentData::WriteAllText(folder + "/picture-0001.png", "first"));
  // There is no slash after dataDir, so this file lies beside the data folder, with a name that
  // begins with the folder's name.
  ASSERT_TRUE(engine::PersistentData::WriteAllText(dataDir + "savedImage", "old picture"));
  game::SaveAndShow::MoveOldPicture();
  EXPECT_FALSE(std::filesystem::exists(dataDir + "savedImage"));
  EXPECT_EQ(engine::PersistentData::ReadAllText(folder + "/picture-0001.png"), "first");  // nothing overwritten
  EXPECT_EQ(engine::PersistentData::ReadAllText(folder + "/picture-0002.png"), "old picture");
  game::SaveAndShow::MoveOldPicture();  // nothing more to move
  EXPECT_EQ(engine::PersistentData::ListFiles(folder).size(), 2u);

  // With a file where the folder should be, the old picture stays where it is.
  std::filesystem::remove_all(folder);
  // A regular file with the folder's name makes it impossible to create the folder, which is how
  // the move is made to fail.
  ASSERT_TRUE(engine::PersistentData::WriteAllText(folder, "not a folder"));
  ASSERT_TRUE(engine::PersistentData::WriteAllText(dataDir + "savedImage", "old picture"));
  game::SaveAndShow::MoveOldPicture();
  EXPECT_EQ(engine::PersistentData::ReadAllText(dataDir + "savedImage"), "old picture");
  EXPECT_TRUE(log.Contains("stays where it is"));
}

TEST_F(SaveAndShowTest, SaveWaitsUntilTheFramesDrawingIsDone) {
  engine::SceneObject& o = engine::SceneObject::Create("Picture Camera");
  // Far from the car body at the origin, so the texture receives just the background colour.
  o.GetTransform().SetPosition({100, 100, -10});
  auto& camera = o.AddComponent<engine::Camera>();
  camera.targetTexture = picture;
  camera.backgroundColor = {0, 1, 0, 1};
  camera.depth = -1;
  Fill(RED);  // what the texture holds before this frame's drawing
  saver->Save();
  Frames(1);
  AwaitWrites();
  // Green is the camera's background; red would mean the pixels were read when Save was called and
  // not after the drawing.
  EXPECT_EQ(StoredCorner(), (Color32{0, 255, 0, 255}));
  engine::RenderTexture::SetActive(nullptr);
}

TEST_F(SaveAndShowTest, SavingTwiceKeepsBothAndShowShowsTheLatest) {
  Fill(RED);
  saver->Save();
  Frames(1);
  AwaitWrites();
  Fill({0, 0, 255, 255});
  saver->Save();
  Frames(1);
  AwaitWrites();
  EXPECT_EQ(StoredCorner(), (Color32{0, 0, 255, 255}));
  engine::RenderTexture::SetActive(nullptr);

  engine::Ref<engine::SceneObject> stamp = &Stamp();
  saver->Show();
  // The fixture leaves Vehicle unset, so Show itself has to find the body.
  EXPECT_EQ(saver->Vehicle.Get(), &bodyRenderer->Owner());
  ASSERT_TRUE(bodyRenderer->sprite);
  EXPECT_EQ(bodyRenderer->sprite, saver->sprites);
  EXPECT_EQ(bodyRenderer->sprite->GetRect(), engine::Rect(0, 0, 8, 4));
  EXPECT_EQ(bodyRenderer->sprite->NormalizedPivot(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(bodyRenderer->sprite->GetTexture()->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  // Brackets a delay of four seconds at 60 frames a second: the stamp is still there after 238
  // frames and gone after 242.
  Frames(4 * 60 - 2);
  EXPECT_TRUE(stamp);
  Frames(4);
  EXPECT_FALSE(stamp);
}

TEST_F(SaveAndShowTest, ShowDuringTheWriteWaitsForThePictureBeingWritten) {
  Fill(RED);
  saver->Save();
  Frames(1);
  AwaitWrites();
  // Holding the writer keeps the second save pending for as long as the test needs, so the outcome
  // does not depend on disk speed.
  engine::PictureWriter::Hold(true);
  Fill({0, 0, 255, 255});
  saver->Save();
  Frames(1);  // the pixels are taken; the file still holds the red picture
  ASSERT_TRUE(engine::PictureWriter::IsWriting(saver->LastSavedPath()));
  auto before = bodyRenderer->sprite;
  saver->Show();
  Frames(2);
  // Show neither loads an earlier picture nor clears the sprite while the write is pending.
  EXPECT_EQ(bodyRenderer->sprite, before);
  engine::PictureWriter::Hold(false);
  AwaitWrites();
  // The waiting Show needs a frame after the write has finished to put the sprite in place.
  Frames(1);
  ASSERT_TRUE(bodyRenderer->sprite);
  EXPECT_EQ(bodyRenderer->sprite->GetTexture()->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  engine::RenderTexture::SetActive(nullptr);
}

TEST_F(SaveAndShowTest, TheShownPictureFitsTheSpriteItReplaces) {
  // At 2 pixels a unit the bodies measure 8 x 4, 4 x 4 and 8 x 2 units. The 2:1 picture fills the
  // first, is limited by width in the second (4 x 2) and by height in the third (4 x 2).
  struct Case {
    int width, height;  // of the body's own sprite, at 2 pixels a unit
    engine::Vec2 shown;
  };
  // The 8 x 4 picture keeps its proportions inside the replaced sprite's size.
  for (Case c : {Case{16, 8, {8, 4}}, Case{8, 8, {4, 2}}, Case{16, 4, {4, 2}}}) {
    SCOPED_TRACE(c.width);
    bodyRenderer->sprite = engine::Sprite::Create(
        MakeTexture(c.width, c.height, WHITE),
        engine::Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)), {0.5f, 0.5f}, 2);
    Fill(RED);
    saver->Save();
    Frames(1);
    AwaitWrites();
    // The second round replaces a sprite that was already fitted, so a scale applied on top of the
    // last one would show here.
    for (int show = 0; show < 2; ++show) {  // showing again keeps the size
      saver->Show();
      ASSERT_TRUE(bodyRenderer->sprite);
      engine::Vec3 size = bodyRenderer->sprite->GetBounds().size();
      EXPECT_NEAR(size.x, c.shown.x, 1e-4);
      EXPECT_NEAR(size.y, c.shown.y, 1e-4);
    }
  }
  engine::RenderTexture::SetActive(nullptr);
}

TEST_F(SaveAndShowTest, ShowBeforeAnySaveClearsTheBodyAndStillRemovesStamps) {
  engine::Ref<engine::SceneObject> stamp = &Stamp();
  saver->Show();
  // With no picture to load, the sprite becomes null and does not keep its old value.
  EXPECT_EQ(bodyRenderer->sprite, nullptr);
  Frames(4 * 60 + 2);
  EXPECT_FALSE(stamp);
}

TEST_F(SaveAndShowTest, LoadSpriteRefusesMissingAndDamagedFiles) {
  EXPECT_EQ(saver->LoadSprite(""), nullptr);
  EXPECT_EQ(saver->LoadSprite(dataDir + "/nothing.png"), nullptr);
  // Nothing has been saved in this test, so the folder is created before the file is written into
  // it.
  engine::PersistentData::CreateDirectory(dataDir);
  ASSERT_TRUE(engine::PersistentData::WriteAllText(dataDir + "/junk.png", "junk"));
  EXPECT_EQ(saver->LoadSprite(dataDir + "/junk.png"), nullptr);
  EXPECT_TRUE(log.Contains("junk.png is not a picture; kept as " + dataDir + "/junk.png.corrupt"));
  // The damaged file is renamed with its contents intact, not deleted.
  EXPECT_EQ(engine::PersistentData::ReadAllText(dataDir + "/junk.png.corrupt"), "junk");
}

}  // namespace
}  // namespace painting_test
