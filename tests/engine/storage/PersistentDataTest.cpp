// The persistent-data folder's location and the file and folder helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "tests/engine/storage/TempFolder.h"

using namespace engine;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied before the change, since the pointer
  // from getenv may not stay valid after setenv. The name is kept only as a pointer and must
  // outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Puts back the earlier state, including "not set". Nested objects unwind in reverse order, so
  // each restores what it found.
  ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  const char* _name;
  // Empty when the variable was not set, which differs from a variable set to an empty text.
  std::optional<std::string> _old;
};

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(PersistentDataTest, DefaultFolderFollowsTheXdgRules) {
  // A fixed HOME makes the expected paths the same on every machine.
  ScopedEnv home("HOME", "/home/kid");
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "/home/kid/.local/share/doodle-drive"},
      {"", "/home/kid/.local/share/doodle-drive"},
      {"relative/data", "/home/kid/.local/share/doodle-drive"},  // relative values are ignored
      {"/srv/data", "/srv/data/doodle-drive"},
      {"/srv/data/", "/srv/data/doodle-drive"},
  };
  for (const Case& c : cases) {
    // Lives for one pass, so each case starts from the real environment again. A null value here
    // tests the unset variable, and "" the one that is set but empty.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(PersistentData::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PersistentDataTest, OverriddenFolderIsCreatedAndHasNoTrailingSlash) {
  TempFolder temp;
  // Neither nested nor data exists yet, so both levels have to be created, and the slash at the
  // end has to go.
  PersistentData::SetPath(temp / "nested/data/");
  EXPECT_EQ(PersistentData::Path(), temp / "nested/data");
  EXPECT_TRUE(PersistentData::DirectoryExists(temp / "nested/data"));
  // An empty path drops the override. It also leaves the shared setting at its default for the
  // tests that follow.
  PersistentData::SetPath("");
  EXPECT_EQ(PersistentData::Path(), PersistentData::DefaultPath());
}

TEST(PersistentDataTest, BytesRoundTripAndOverwriteLeaveNoTemporaries) {
  TempFolder temp;
  std::string file = temp / "savedImage";
  // The 0 before the final 7 would cut the data short if it were handled as a C string, and 10 and
  // 13 would suffer from any line-end conversion.
  std::vector<uint8_t> binary = {0, 255, 10, 13, 0, 7};
  ASSERT_TRUE(PersistentData::WriteAllBytes(file, binary));
  EXPECT_EQ(PersistentData::ReadAllBytes(file), binary);
  ASSERT_TRUE(PersistentData::WriteAllBytes(file, Bytes("shorter")));
  EXPECT_EQ(PersistentData::ReadAllText(file), "shorter");
  // Writing no bytes still makes a file. Reading it gives an empty vector, not the missing result
  // that stands for a failed read.
  ASSERT_TRUE(PersistentData::WriteAllBytes(file, {}));
  EXPECT_EQ(PersistentData::ReadAllBytes(file), std::vector<uint8_t>{});
  EXPECT_TRUE(PersistentData::FileExists(file));
  // The folder holds exactly the target after three writes, so each write has cleaned up its
  // temporary.
  EXPECT_EQ(PersistentData::ListFiles(temp.Path()), std::vector<std::string>{file});
}

TEST(PersistentDataTest, MissingTargetsFailWithALogLine) {
  TempFolder temp;
  LogCapture log;
  EXPECT_FALSE(PersistentData::ReadAllBytes(temp / "absent.png"));
  // A write does not create missing parent folders; the caller has to do that first.
  EXPECT_FALSE(PersistentData::WriteAllBytes(temp / "no/such/folder/x.png", Bytes("x")));
  EXPECT_FALSE(PersistentData::DeleteFile(temp / "absent.png"));
  EXPECT_FALSE(PersistentData::DeleteDirectory(temp / "absent"));
  // A missing folder and an empty one both give an empty list, so only the log line tells them
  // apart.
  EXPECT_TRUE(PersistentData::ListFiles(temp / "absent").empty());
  EXPECT_FALSE(PersistentData::FileExists(temp.Path()));  // a folder is not a file
  // Five lines for the read, the write, the two deletes and the listing. FileExists only asks a
  // question and adds none.
  EXPECT_EQ(log.Count("PersistentData: cannot"), 5u);
  EXPECT_TRUE(log.Contains("cannot read " + (temp / "absent.png")));
}

TEST(PersistentDataTest, FoldersAreCreatedListedAndDeletedRecursively) {
  TempFolder temp;
  std::string root = temp / "MoreApps";
  ASSERT_TRUE(PersistentData::CreateDirectory(root + "/Thumbs/deep"));
  ASSERT_TRUE(PersistentData::CreateDirectory(root + "/XmlForThumbs"));
  ASSERT_TRUE(PersistentData::CreateDirectory(root + "/XmlForThumbs"));  // already there
  ASSERT_TRUE(PersistentData::WriteAllText(root + "/XmlForThumbs/moreApps.xml", "<xml/>"));
  ASSERT_TRUE(PersistentData::WriteAllText(root + "/b.txt", "b"));
  ASSERT_TRUE(PersistentData::WriteAllText(root + "/a.txt", "a"));
  ASSERT_TRUE(PersistentData::WriteAllText(root + "/Thumbs/deep/icon.png", "png"));

  // b.txt was written first, so this order shows that the list is sorted. It holds full paths of
  // direct children only: icon.png and moreApps.xml lie deeper and are absent.
  EXPECT_EQ(PersistentData::ListFiles(root), (std::vector<std::string>{root + "/a.txt", root + "/b.txt"}));
  EXPECT_EQ(PersistentData::ListDirectories(root),
            (std::vector<std::string>{root + "/Thumbs", root + "/XmlForThumbs"}));

  // Thumbs still contains deep/icon.png, so deleting it must remove a whole tree.
  for (const std::string& sub : PersistentData::ListDirectories(root))
    EXPECT_TRUE(PersistentData::DeleteDirectory(sub));
  EXPECT_TRUE(PersistentData::ListDirectories(root).empty());
  EXPECT_EQ(PersistentData::ListFiles(root).size(), 2u);

  // A file in the way of a folder.
  LogCapture log;
  EXPECT_FALSE(PersistentData::CreateDirectory(root + "/a.txt"));
  // DeleteDirectory must refuse a regular file and not remove it, which the next check confirms.
  EXPECT_FALSE(PersistentData::DeleteDirectory(root + "/a.txt"));
  EXPECT_TRUE(PersistentData::FileExists(root + "/a.txt"));
}

TEST(PersistentDataTest, AFolderInTheWayOfAFileIsKeptAsideAndTheWriteGoesOn) {
  TempFolder temp;
  LogCapture log;
  std::string picture = temp / "Pictures/car_fill.png";
  // The picture's own path becomes a folder with content, which a file cannot replace by a rename.
  ASSERT_TRUE(PersistentData::CreateDirectory(picture + "/inside"));
  ASSERT_TRUE(PersistentData::WriteAllText(picture + "/inside/keep.txt", "kept"));
  ASSERT_TRUE(PersistentData::WriteAllBytes(picture, Bytes("png")));
  EXPECT_EQ(PersistentData::ReadAllText(picture), "png");
  EXPECT_EQ(PersistentData::ReadAllText(picture + ".corrupt/inside/keep.txt"), "kept");  // nothing is lost
  EXPECT_TRUE(log.Contains("a folder stood where " + picture + " is written; kept it as " + picture + ".corrupt"));
  // The next one in the way takes the next name.
  ASSERT_TRUE(PersistentData::DeleteFile(picture));
  // The first copy still holds the .corrupt name, so this folder must become .corrupt.1 and leave
  // that copy alone.
  ASSERT_TRUE(PersistentData::CreateDirectory(picture));
  ASSERT_TRUE(PersistentData::WriteAllBytes(picture, Bytes("png2")));
  EXPECT_TRUE(PersistentData::DirectoryExists(picture + ".corrupt.1"));
  EXPECT_EQ(PersistentData::ReadAllText(picture), "png2");
}

// Interrupted atomic writes leave temporary files; the start removes them, inside the folder and beside
// it for names appended to the folder's path, and nothing else.
TEST(PersistentDataTest, StaleTemporariesAreRemovedAndNothingElse) {
  TempFolder temp;
  std::string data = temp / "doodle-drive";
  // RemoveStaleTemporaries takes no argument and works on the folder set here, so this has to come
  // first.
  PersistentData::SetPath(data);
  ASSERT_TRUE(PersistentData::CreateDirectory(data));
  std::string marker(PersistentData::TEMP_MARKER);
  ASSERT_TRUE(PersistentData::CreateDirectory(data + "/MoreApps/XmlForThumbs"));
  // The third name has no slash after the folder: it is the file doodle-drivesavedImage beside the
  // folder, not one inside it. The last one lies two levels down, so the search must go into
  // subfolders.
  const std::vector<std::string> stale = {
      data + "/car.png" + marker + "12-0", data + "/preferences.json" + marker + "3-1",
      data + "savedImage" + marker + "7-2", data + "/MoreApps/XmlForThumbs/moreApps.xml" + marker + "9-4"};
  // The file starting with "other" carries the marker but lies beside the folder without beginning
  // with its name, so it belongs to someone else and stays.
  const std::vector<std::string> kept = {data + "/car.png", data + "/car.png.corrupt", data + "savedImage",
                                         temp / ("other" + marker + "1-1"),
                                         data + "/MoreApps/XmlForThumbs/moreApps.xml"};
  for (const std::string& f : stale) ASSERT_TRUE(PersistentData::WriteAllText(f, "x"));
  for (const std::string& f : kept) ASSERT_TRUE(PersistentData::WriteAllText(f, "x"));
  PersistentData::RemoveStaleTemporaries();
  for (const std::string& f : stale) EXPECT_FALSE(PersistentData::FileExists(f)) << f;
  for (const std::string& f : kept) EXPECT_TRUE(PersistentData::FileExists(f)) << f;
  // Drops the override, which would otherwise still name a folder inside this test's temporary
  // one.
  PersistentData::SetPath("");
}

TEST(PersistentDataTest, ReadsStopAtTheirLimit) {
  TempFolder temp;
  std::string file = temp / "f";
  ASSERT_TRUE(PersistentData::WriteAllText(file, std::string(100, 'x')));
  PersistentData::ReadFailure why = PersistentData::ReadFailure::None;
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_EQ(PersistentData::ReadAllBytes(file, 100, &why)->size(), 100u);
  EXPECT_EQ(why, PersistentData::ReadFailure::None);
  EXPECT_FALSE(PersistentData::ReadAllBytes(file, 99, &why));
  EXPECT_EQ(why, PersistentData::ReadFailure::TooLarge);
  // A missing file gives a different reason from one that is too large, so a caller can treat the
  // two differently.
  EXPECT_FALSE(PersistentData::ReadAllBytes(temp / "absent", 100, &why));
  EXPECT_EQ(why, PersistentData::ReadFailure::Unreadable);
}
