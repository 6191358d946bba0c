// The preferences store across restarts, interrupted and failed saves, and unusable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

namespace {

void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    Preferences::Open(folder.Path());
  }
  void TearDown() override { PersistentData::InjectWriteFault(PersistentData::WriteFault::None); }
  std::string StoreFile() const { return folder / Preferences::FILE_NAME; }

  TempFolder folder;
  LogCapture log;
};

}  // namespace

TEST_F(PreferencesTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  Preferences::SetInt("LAUNCH_COUNT", 41);
  Preferences::SetInt("negative", -7);
  Preferences::SetFloat("volume", 0.1f);
  Preferences::SetString("version", "1.2 \xC3\xA9t\xC3\xA9");  // UTF-8 text
  Preferences::SetInt("gone", 5);
  Preferences::DeleteKey("gone");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("unsaved", 1);

  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT"), 41);
  EXPECT_EQ(Preferences::GetInt("negative"), -7);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetString("version"), "1.2 \xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
  EXPECT_EQ(Preferences::GetInt("unsaved", 9), 9);

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  Preferences::Open(folder.Path());
  EXPECT_FALSE(Preferences::HasKey("LAUNCH_COUNT"));
}

TEST_F(PreferencesTest, ValuesReadOnlyAsTheTypeTheyWereStoredAs) {
  WriteRaw(StoreFile(), R"({"i": 3, "f": 1.5, "whole": 2.0, "s": "x", "big": 99999999999, "u": 18446744073709551615,
                           "b": true, "n": null, "list": [1]})");
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("i"), 3);
  EXPECT_EQ(Preferences::GetFloat("i", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("f"), 1.5f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
  EXPECT_EQ(Preferences::GetString("i", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("s", -1), -1);
  EXPECT_EQ(Preferences::GetInt("big", -1), -1);  // beyond int
  EXPECT_EQ(Preferences::GetInt("u", -1), -1);
  for (const char* dropped : {"b", "n", "list"}) EXPECT_FALSE(Preferences::HasKey(dropped)) << dropped;

  // A float written and read back keeps its type even when it is whole.
  Preferences::SetFloat("whole", 3.0f);
  ASSERT_TRUE(Preferences::Save());
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetFloat("whole"), 3.0f);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
}

TEST_F(PreferencesTest, InterruptedSaveLeavesTheOldStoreIntact) {
  for (auto fault : {PersistentData::WriteFault::BeforeRename, PersistentData::WriteFault::FailWrite}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Preferences::DeleteAll();
    Preferences::SetInt("POLICY_STATUS", 1);
    ASSERT_TRUE(Preferences::Save());
    std::string before = ReadRaw(StoreFile());

    Preferences::SetInt("POLICY_STATUS", 2);
    Preferences::SetString("version", "2.0");
    PersistentData::InjectWriteFault(fault);
    EXPECT_FALSE(Preferences::Save());
    PersistentData::InjectWriteFault(PersistentData::WriteFault::None);
    EXPECT_EQ(Preferences::GetInt("POLICY_STATUS"), 2);  // still in memory
    EXPECT_EQ(ReadRaw(StoreFile()), before);

    Preferences::Open(folder.Path());
    EXPECT_EQ(Preferences::GetInt("POLICY_STATUS"), 1);
    EXPECT_FALSE(Preferences::HasKey("version"));
    // The half-finished temporary file of the cut-short save is cleared away on opening.
    EXPECT_EQ(PersistentData::ListFiles(folder.Path()), std::vector<std::string>{StoreFile()});
  }
  EXPECT_TRUE(log.Contains("stopped before the rename"));
  EXPECT_TRUE(log.Contains("Preferences: save failed; values are kept in memory"));
}

TEST_F(PreferencesTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not json"},
      {"truncated", R"({"LAUNCH_COUNT": 4, "vers)"},
      {"array", "[1, 2, 3]"},
      {"empty", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(StoreFile(), c.content);
    log.Clear();
    Preferences::Open(folder.Path());
    EXPECT_FALSE(Preferences::HasKey("LAUNCH_COUNT"));
    EXPECT_FALSE(PersistentData::FileExists(StoreFile()));
    std::string aside = StoreFile() + ".corrupt" + (n ? "." + std::to_string(n) : "");
    EXPECT_EQ(ReadRaw(aside), c.content);  // earlier copies are not overwritten
    EXPECT_TRUE(log.Contains("Preferences: kept the unusable store as " + aside));
    ++n;
  }
  Preferences::SetInt("LAUNCH_COUNT", 1);
  EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, StoreThatIsAFolderIsMovedAside) {
  std::filesystem::create_directory(StoreFile());
  Preferences::Open(folder.Path());
  EXPECT_TRUE(PersistentData::DirectoryExists(StoreFile() + ".corrupt"));
  Preferences::SetInt("k", 1);
  EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, FailedSaveIsLoggedAndKeepsValuesInMemory) {
  // A folder below a regular file can never be created, not even by root.
  WriteRaw(folder / "blocker", "x");
  Preferences::Open(folder / "blocker/data");
  Preferences::SetInt("Coins", 250);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(Preferences::GetInt("Coins"), 250);
  EXPECT_TRUE(log.Contains("Preferences: save failed; values are kept in memory"));
}
