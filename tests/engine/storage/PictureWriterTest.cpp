// Pictures written in the background: reported on the writer's thread, and a caller that makes them
// faster than they are written is held back while too many wait.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "engine/storage/PictureWriter.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

namespace {

Image Pixel() { return Image{1, 1, {10, 20, 30, 255}}; }

TEST(PictureWriterTest, BackgroundWritesReportOnTheWriterThreadAndHoldBackWhileTooManyWait) {
  TempFolder folder;
  std::atomic<int> written{0}, failed{0};
  auto report = [&](bool ok) { ++(ok ? written : failed); };
  PictureWriter::Hold(true);
  PictureWriter::WriteInBackground(folder / "a.png", Pixel(), report);
  PictureWriter::WriteInBackground("/proc/no-such-folder/b.png", Pixel(), report);
  auto waiting = std::async(std::launch::async, [] { PictureWriter::WaitForFewer(2); });
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  EXPECT_EQ(written + failed, 0);
  PictureWriter::Hold(false);
  waiting.get();
  PictureWriter::WaitForAll();
  EXPECT_EQ(written, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "a.png"));
}

}  // namespace
