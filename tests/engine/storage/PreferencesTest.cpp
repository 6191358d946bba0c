// The preferences store across restarts, interrupted and failed saves, and unusable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns. Existing content is replaced.
void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Gives an empty text when the file cannot be opened, so a comparison with non-empty content also
// proves that the file is there.
std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a store opened on its own folder, and a log to inspect. The store and the
// injected faults are shared by the whole process, so they need resetting between tests.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_FALSE(folder.Path().empty());
    Preferences::Open(folder.Path());
  }
  void TearDown() override {
    // A fatal assertion can leave a test while a fault is still active; clearing it here keeps it
    // out of the next test.
    PersistentData::InjectWriteFault(PersistentData::WriteFault::None);
    PersistentData::InjectReadFault(false);
  }
  std::string StoreFile() const { return folder / Preferences::FILE_NAME; }

  TempFolder folder;
  LogCapture log;
};

}  // namespace

TEST_F(PreferencesTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
  Preferences::SetInt("LAUNCH_COUNT", 41);
  Preferences::SetInt("negative", -7);
  // 0.1 has no exact binary form, so the exact comparison below requires the saved digits to give
  // back the same float.
  Preferences::SetFloat("volume", 0.1f);
  Preferences::SetString("version", "1.2 \xC3\xA9t\xC3\xA9");  // UTF-8 text
  Preferences::SetInt("gone", 5);
  Preferences::DeleteKey("gone");
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("unsaved", 1);

  // Opening again stands in for a restart: what is in memory gives way to what the file holds.
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT"), 41);
  EXPECT_EQ(Preferences::GetInt("negative"), -7);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetString("version"), "1.2 \xC3\xA9t\xC3\xA9");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
  // An absent key gives the caller's default.
  EXPECT_EQ(Preferences::GetInt("unsaved", 9), 9);

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  // Reopening shows that the deletion reached the file and not only the memory.
  Preferences::Open(folder.Path());
  EXPECT_FALSE(Preferences::HasKey("LAUNCH_COUNT"));
}

TEST_F(PreferencesTest, ValuesReadOnlyAsTheTypeTheyWereStoredAs) {
  WriteRaw(StoreFile(), R"({"i": 3, "f": 1.5, "whole": 2.0, "s": "x", "big": 99999999999, "u": 18446744073709551615,
                           "b": true, "n": null, "list": [1]})");
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("i"), 3);
  // Nothing is converted between the number types: the whole number 3 does not read as a float,
  // nor 2.0 below as an int.
  EXPECT_EQ(Preferences::GetFloat("i", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("f"), 1.5f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
  EXPECT_EQ(Preferences::GetString("i", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("s", -1), -1);
  // Cutting 99999999999 down to 32 bits would give 1215752191, so the default shows that the range
  // is checked.
  EXPECT_EQ(Preferences::GetInt("big", -1), -1);  // beyond int
  EXPECT_EQ(Preferences::GetInt("u", -1), -1);
  EXPECT_EQ(Preferences::GetInt("b", -1), -1);

  // A float written and read back keeps its type even when it is whole.
  Preferences::SetFloat("whole", 3.0f);
  // The file has to say 3.0, because a bare 3 would come back as a whole number and GetFloat would
  // refuse it.
  ASSERT_TRUE(Preferences::Save());
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetFloat("whole"), 3.0f);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
}

TEST_F(PreferencesTest, InterruptedSaveLeavesTheOldStoreIntact) {
  // One fault stops the save just before the rename, the other makes the write itself fail. Either
  // way the old file must stay byte for byte.
  for (auto fault : {PersistentData::WriteFault::BeforeRename, PersistentData::WriteFault::FailWrite}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Clears what the previous pass left, so both faults start from the same single value.
    Preferences::DeleteAll();
    Preferences::SetInt("POLICY_STATUS", 1);
    ASSERT_TRUE(Preferences::Save());
    std::string before = ReadRaw(StoreFile());

    Preferences::SetInt("POLICY_STATUS", 2);
    Preferences::SetString("version", "2.0");
    PersistentData::InjectWriteFault(fault);
    EXPECT_FALSE(Preferences::Save());
    // Without this the first Save of the next pass would fail as well.
    PersistentData::InjectWriteFault(PersistentData::WriteFault::None);
    EXPECT_EQ(Preferences::GetInt("POLICY_STATUS"), 2);  // still in memory
    EXPECT_EQ(ReadRaw(StoreFile()), before);

    // Memory holds 2 and the file still 1, so reopening has to bring back 1.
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
    // A std::string, because the last case contains a NUL. Its length is given as 36: 19
    // characters, the NUL and 16 more. Without the length the text would end at the NUL and be a
    // valid store.
    std::string content;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not json"},
      {"truncated", R"({"LAUNCH_COUNT": 4, "vers)"},
      {"array", "[1, 2, 3]"},
      {"empty", ""},
      {"a NUL byte after the values", std::string("{\"LAUNCH_COUNT\": 4}\0{\"version\": \"2\"}", 36)},
  };
  // Counts the copies already set aside: the first is named .corrupt, the second .corrupt.1 and
  // the fifth .corrupt.4.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(StoreFile(), c.content);
    log.Clear();
    Preferences::Open(folder.Path());
    EXPECT_FALSE(Preferences::HasKey("LAUNCH_COUNT"));
    // Opening moves the file away and puts no new one in its place; that waits for a save.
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
  // Checked before any save, so it is the opening that moves the folder away and frees the name.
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

// Another version of the game or another tool may store values of any type: they are kept as written
// and saved back unchanged, and each one that cannot be read is logged once.
TEST_F(PreferencesTest, ValuesOfOtherTypesAreKeptAsWrittenAndLoggedOnce) {
  const std::string written =
      R"({"LAUNCH_COUNT": "seven", "POLICY_STATUS": true, "n": null, "list": [1, {"x": 2}], "f": 0.5})";
  WriteRaw(StoreFile(), written);
  Preferences::Open(folder.Path());
  // Repeated reads must each give the default but log only one line per key, as the counts below
  // require.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT", -1), -1);
    EXPECT_EQ(Preferences::GetInt("f", -1), -1);
    EXPECT_EQ(Preferences::GetString("list", "d"), "d");
  }
  EXPECT_TRUE(Preferences::HasKey("POLICY_STATUS"));
  EXPECT_EQ(log.Count("Preferences: \"LAUNCH_COUNT\" holds a text, not a whole number; read as the default"), 1u);
  EXPECT_EQ(log.Count("Preferences: \"f\" holds a decimal number, not a whole number"), 1u);
  // No getter asks for this key or for "n", yet both are reported. The text under LAUNCH_COUNT is
  // only wrong for GetInt, so that line depends on the getter used.
  EXPECT_EQ(log.Count("Preferences: \"POLICY_STATUS\" holds a truth value, which no getter reads; kept as written"), 1u);
  EXPECT_EQ(log.Count("Preferences: \"list\" holds a list, which no getter reads"), 1u);
  EXPECT_EQ(log.Count("Preferences: \"n\" holds nothing (null)"), 1u);

  Preferences::SetInt("Coins", 3);
  ASSERT_TRUE(Preferences::Save());
  // Parsed values are compared, because key order and spacing may change on saving without
  // altering the content.
  nlohmann::json expected = nlohmann::json::parse(written);
  expected["Coins"] = 3;
  EXPECT_EQ(nlohmann::json::parse(ReadRaw(StoreFile())), expected);
}

// A store that exists but cannot be read is not corrupt: it stays where it is, and no save replaces it
// with the few values set since the start.
TEST_F(PreferencesTest, AStoreThatCannotBeReadIsNeverOverwritten) {
  const std::string written = R"({"LAUNCH_COUNT": 12, "POLICY_STATUS": 1})";
  WriteRaw(StoreFile(), written);
  // Taking away the file's permissions blocks reading but not renaming, which depends on the
  // folder. The store could therefore still be moved or replaced, and the test shows that it is
  // not.
  std::filesystem::permissions(StoreFile(), std::filesystem::perms::none);
  if (::geteuid() == 0) PersistentData::InjectReadFault(true);  // root reads it anyway
  Preferences::Open(folder.Path());
  // Cleared at once, so that the reopening at the end can read the file.
  PersistentData::InjectReadFault(false);
  EXPECT_TRUE(log.Contains("Preferences: cannot read " + StoreFile() + "; it is left as it is and not overwritten"));

  Preferences::SetInt("LAUNCH_COUNT", 1);
  EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT"), 1);  // values still work for this run
  // The refusal lasts beyond the opening: a save now would replace the stored values with this
  // single one.
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Contains("Preferences: not saved, so that the unreadable " + StoreFile() + " is not replaced"));

  // ReadRaw and the next Open need the permission back.
  std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadRaw(StoreFile()), written);
  EXPECT_FALSE(PersistentData::FileExists(StoreFile() + ".corrupt"));
  // Once the file is readable, opening brings back 12, not the 1 set in between.
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT"), 12);
  EXPECT_EQ(Preferences::GetInt("POLICY_STATUS"), 1);
}

// The store reads at most its limit; a larger file is kept aside whole and the store starts empty.
TEST_F(PreferencesTest, AStoreLargerThanTheLimitIsKeptAsideUnread) {
  // Builds valid JSON of exactly the given size. The head takes 28 bytes and the tail 2, so 100
  // bytes would hold 70 of padding. Sizes below 30 would wrap the unsigned subtraction.
  auto store = [](size_t bytes) {
    std::string head = R"({"LAUNCH_COUNT": 5, "pad": ")", tail = "\"}";
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
  };
  // A file of exactly the limit is still read.
  WriteRaw(StoreFile(), store(Preferences::MAX_FILE_BYTES));
  Preferences::Open(folder.Path());
  EXPECT_EQ(Preferences::GetInt("LAUNCH_COUNT"), 5);

  // One byte more, and still valid JSON, so only its size can be the reason for refusing it.
  std::string large = store(Preferences::MAX_FILE_BYTES + 1);
  WriteRaw(StoreFile(), large);
  Preferences::Open(folder.Path());
  EXPECT_FALSE(Preferences::HasKey("LAUNCH_COUNT"));
  EXPECT_TRUE(log.Contains("is larger than " + std::to_string(Preferences::MAX_FILE_BYTES) + " bytes"));
  // Compares the whole content, so the copy must not be cut at the limit.
  EXPECT_EQ(ReadRaw(StoreFile() + ".corrupt"), large);
  Preferences::SetInt("LAUNCH_COUNT", 1);
  EXPECT_TRUE(Preferences::Save());
}
