// The list of keys the preferences store holds: those read from its file and those set since.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/Preferences.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

TEST(PreferencesKeysTest, KeysListsWhatTheFileHeldAndWhatWasSetSinceSorted) {
  TempFolder folder;
  std::ofstream(folder / Preferences::FILE_NAME) << R"({"Coins": 40, "odd": [1, 2], "Engine0": 1})";
  Preferences::Open(folder.Path());
  Preferences::SetFloat("MUSIC_VOLUME", 0.5f);
  Preferences::DeleteKey("Coins");
  EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"Engine0", "MUSIC_VOLUME", "odd"}));
  Preferences::DeleteAll();
  EXPECT_TRUE(Preferences::Keys().empty());
}
