// "file://" addresses: served inside the data folder only, after resolving "..", symbolic links and
// percent-encoding.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/FileUrl.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Creates the missing parent folders first, as opening a file does not. The stream is a temporary,
// so the file is flushed and closed when the function returns.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class FileUrlTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders. The folder is then removed in case an earlier run with the same id left one
    // behind.
    root = fs::temp_directory_path() / ("dd-fileurl-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    data = root / "data";
    WriteFile(data / "MoreApps" / "Thumbs" / "icon.txt", "icon");
    // The file name really contains the characters %20, which tells a path taken as it stands from
    // one that was decoded.
    WriteFile(data / "with space" / "a%20b.txt", "literal percent");
    WriteFile(root / "secret.txt", "secret");
    // This folder's path begins with the full text of the data folder's path, so comparing strings
    // without regard to the separator would count it as inside.
    WriteFile(root / "data-sibling" / "x.txt", "sibling");
    fs::create_symlink(root / "secret.txt", data / "link-out.txt");
    fs::create_symlink(data / "MoreApps" / "Thumbs" / "icon.txt", data / "link-in.txt");
    runtime->System<WebRequestSystem>().settings.dataFolder = data.string();
  }
  void TearDown() override {
    // The engine goes down before the files do, so nothing it still runs finds its folder gone.
    EngineTest::TearDown();
    fs::remove_all(root);
  }
  // Requests make progress as frames run, so this drives frames until the request is done or five
  // seconds have passed. It then returns the request either way, and a caller that needs a
  // finished one has to check IsDone.
  std::shared_ptr<WebRequest> Fetch(const std::string& url) {
    auto r = WebRequest::Get(url);
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!r->IsDone() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return r;
  }
  fs::path root, data;
};

TEST_F(FileUrlTest, ServesOnlyFilesInsideTheDataFolder) {
  struct Case {
    const char* name;
    std::string url;
    const char* body;  // null: refused
  };
  std::string d = data.string();
  // Decoding happens once: a%2520b becomes a%20b, the name on disk, and %2e%2e becomes "..", which
  // is then resolved like a plain one. Leaving the folder is judged on the resolved path, so a
  // ".." or a link that ends up inside is served.
  std::vector<Case> cases = {
      {"file in the cache", "file://" + d + "/MoreApps/Thumbs/icon.txt", "icon"},
      {"localhost form", "file://localhost" + d + "/MoreApps/Thumbs/icon.txt", "icon"},
      {"dot-dot that stays inside", "file://" + d + "/MoreApps/../MoreApps/Thumbs/icon.txt", "icon"},
      {"symlink to a file inside", "file://" + d + "/link-in.txt", "icon"},
      {"raw path with a space and a percent sign", "file://" + d + "/with space/a%20b.txt", "literal percent"},
      {"encoded path", "file://" + d + "/with%20space/a%2520b.txt", "literal percent"},
      {"dot-dot out of the folder", "file://" + d + "/../secret.txt", nullptr},
      {"encoded dot-dot out of the folder", "file://" + d + "/%2e%2e/secret.txt", nullptr},
      {"symlink pointing outside", "file://" + d + "/link-out.txt", nullptr},
      {"sibling folder sharing the prefix", "file://" + d + "-sibling/x.txt", nullptr},
      {"absolute path elsewhere", "file:///etc/hostname", nullptr},
      {"the folder itself", "file://" + d, nullptr},
      {"missing file", "file://" + d + "/MoreApps/none.txt", nullptr},
      {"other host", "file://server/share/x.txt", nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Fetch(c.url);
    // Stops the test on a timeout, as the result of an unfinished request says nothing about the
    // rule under test.
    ASSERT_TRUE(r->IsDone());
    if (c.body) {
      EXPECT_TRUE(r->Succeeded()) << r->Error();
      EXPECT_EQ(r->Text(), c.body);
    } else {
      // A missing file and a forbidden one give the same result. Only the error text tells them
      // apart.
      EXPECT_EQ(r->GetResult(), WebRequest::Result::ConnectionError);
      EXPECT_TRUE(r->Text().empty());
      EXPECT_FALSE(r->Error().empty());
    }
  }
}

TEST_F(FileUrlTest, RefusalSaysWhy) {
  EXPECT_NE(Fetch("file://" + data.string() + "/../secret.txt")->Error().find("outside the data folder"),
            std::string::npos);
  // This path is inside the folder, so it passes the folder check and fails only when the file is
  // looked up.
  EXPECT_NE(Fetch("file://" + data.string() + "/nothing")->Error().find("File not found"), std::string::npos);
}

TEST_F(FileUrlTest, WithoutAFolderSetThePersistentDataFolderServes) {
  runtime->System<WebRequestSystem>().settings.dataFolder.clear();
  // The folder served is now data/MoreApps, so the icon is inside it, while "with space" next to
  // it is outside although it is still under data.
  PersistentData::SetPath((data / "MoreApps").string());
  EXPECT_TRUE(Fetch("file://" + data.string() + "/MoreApps/Thumbs/icon.txt")->Succeeded());
  EXPECT_FALSE(Fetch("file://" + data.string() + "/with space/a%20b.txt")->Succeeded());
  // SetPath is static, so without this the path would outlast the test and point into a folder
  // that TearDown removes.
  PersistentData::SetPath("");
}

TEST_F(FileUrlTest, AFolderThatIsASymlinkStillServesItsFiles) {
  fs::create_symlink(data, root / "data-link");
  runtime->System<WebRequestSystem>().settings.dataFolder = (root / "data-link").string();
  // The file's path resolves to the real folder, so the configured folder has to be resolved too
  // before the two are compared. Otherwise the files under data-link would seem to lie outside it.
  EXPECT_TRUE(Fetch("file://" + (root / "data-link").string() + "/link-in.txt")->Succeeded());
  EXPECT_TRUE(Fetch("file://" + data.string() + "/link-in.txt")->Succeeded());
}

TEST_F(FileUrlTest, FilesOverTheBodyLimitAreRefused) {
  // The file holds the four bytes "icon", one more than allowed. The result differs from that of a
  // refused path, which is ConnectionError.
  runtime->System<WebRequestSystem>().settings.maxBodyBytes = 3;
  auto r = Fetch("file://" + data.string() + "/MoreApps/Thumbs/icon.txt");
  EXPECT_EQ(r->GetResult(), WebRequest::Result::DataProcessingError);
}

TEST_F(FileUrlTest, ImageRequestsDecodeCachedPictures) {
  Image img;
  img.width = img.height = 1;
  // Four different values show a swapped channel. With an alpha as low as 4, colours multiplied by
  // alpha on the way would round to 0 and be noticed.
  img.rgba = {1, 2, 3, 4};
  auto png = ImageCodec::EncodePng(img);
  ASSERT_TRUE(png);
  WriteFile(data / "pic.png", std::string(png->begin(), png->end()));
  WriteFile(data / "bad.png", "not a png");
  auto good = WebRequest::GetTexture("file://" + data.string() + "/pic.png");
  auto bad = WebRequest::GetTexture("file://" + data.string() + "/bad.png");
  auto end = std::chrono::steady_clock::now() + 5s;
  // Both requests are in flight together, and the loop ends when both are done or the time is up.
  while ((!good->IsDone() || !bad->IsDone()) && std::chrono::steady_clock::now() < end) {
    Frames(1);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(good->Image());
  EXPECT_EQ(good->Image()->rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
  ASSERT_TRUE(good->Texture());
  EXPECT_EQ(good->Texture()->GetPixel32(0, 0), Color32(1, 2, 3, 4));
  EXPECT_FALSE(bad->Texture());
  // The file was found and read, and it is the decoding that fails, so this is not a
  // ConnectionError.
  EXPECT_EQ(bad->GetResult(), WebRequest::Result::DataProcessingError);
}

}  // namespace
