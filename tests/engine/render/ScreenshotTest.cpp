// Screenshots written as PNG and decoded back, now, on the next frame, every N frames and at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/render/Screenshot.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PictureWriter.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

// Takes screenshots in each of the supported ways and decodes the PNG files to compare them with
// what was drawn. Every test gets its own temporary folder and one red sprite up and right of the
// centre, which makes a mirrored or upside-down image show. Requests for later frames are made
// first and carried out as frames run or as the runtime ends.
class ScreenshotTest : public RenderTest {
 protected:
  // The base class comes first because AddSprite needs its running engine. The random number and
  // process id keep parallel runs out of each other's folders.
  void SetUp() override {
    RenderTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("dd-render-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {1, 1, 0});
  }
  // The folder goes last, so files written during the base teardown are removed too.
  void TearDown() override {
    RenderTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  static std::optional<Image> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ImageCodec::Decode(bytes);
  }
  std::filesystem::path folder;
};

TEST_F(ScreenshotTest, SavedFrameDecodesToThePresentedPixels) {
  Draw();
  std::string file = (folder / "shot.png").string();
  ASSERT_TRUE(Screenshot::Save(file));
  std::optional<Image> image = Read(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 360);
  EXPECT_EQ(image->rgba, _screen);
  // Top row first: the sprite above the centre lies in the upper half of the image.
  size_t at = (static_cast<size_t>(360 - 1 - 216) * 640 + 356) * 4;
  // Pixel (356, 216) from the bottom left is the sprite's centre, which is row 143 from the top.
  EXPECT_EQ(image->rgba[at], 255);
  EXPECT_EQ(image->rgba[at + 1], 0);
}

TEST_F(ScreenshotTest, NothingDrawnYetWritesNothing) {
  std::string file = (folder / "early.png").string();
  EXPECT_FALSE(Screenshot::Save(file));
  EXPECT_TRUE(log.Contains("no frame was drawn"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenshotTest, NextFrameAndEveryNthFrame) {
  Screenshot::SaveNextFrame((folder / "next.png").string());
  Screenshot::SaveEvery(2, (folder / "frames").string());
  Frames(5);
  Screenshot::WaitForWrites();
  EXPECT_TRUE(Read(folder / "next.png"));
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder / "frames")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_000002.png", "frame_000004.png"}));
  Screenshot::SaveEvery(0, "");
  Frames(2);
  Screenshot::WaitForWrites();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "frames"), {}), 2);
}

// The frame that is captured goes on while its picture is encoded and written; what is written is that
// frame's pixels, and a capture that cannot be written still counts as a failure once the writes end.
TEST_F(ScreenshotTest, CapturedFramesAreWrittenOffTheFrameLoop) {
  Draw();
  PictureWriter::Hold(true);
  Screenshot::SaveNextFrame((folder / "held.png").string());
  Screenshot::SaveNextFrame("/proc/no-such-folder/shot.png");
  const int failuresBefore = Screenshot::Failures();
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists(folder / "held.png"));
  PictureWriter::Hold(false);
  Screenshot::WaitForWrites();
  std::optional<Image> image = Read(folder / "held.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->rgba, _screen);
  EXPECT_EQ(Screenshot::Failures(), failuresBefore + 1);
  EXPECT_TRUE(log.Contains("Screenshot '/proc/no-such-folder/shot.png' could not be written"));
}

TEST_F(ScreenshotTest, AtExitWritesTheLastFrame) {
  std::string file = (folder / "last.png").string();
  Screenshot::SaveAtExit(file);
  Frames(3);
  // Only the final frame is blue, so the file shows which frame was kept.
  camera->backgroundColor = {0, 0, 1, 1};
  Frames(1);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Destroying the runtime is the exit that writes the file.
  runtime.reset();
  std::optional<Image> image = Read(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->rgba[2], 255);  // the last frame's blue background
}

}  // namespace
