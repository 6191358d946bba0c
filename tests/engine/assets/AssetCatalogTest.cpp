// Reading the catalogue: look-ups by address, GUID (any case, with or without dashes), file and label,
// and entries that cannot be used, each left out with its own message while the rest stay usable.
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"

using namespace engine;

namespace {

// The entries vary on purpose-built points: Car's GUID has capitals and dashes, Ramp's file needs
// its "./" and "../" steps folded to templates/ramp.json, and labels and settings are each missing
// somewhere, which must not count as a problem.
const char* GOOD = R"({"assets": [
  {"guid": "AAAAAAAA-BBBB-CCCC-DDDD-000000000001", "address": "Car", "type": "template", "file": "templates/car.json",
   "labels": ["Cars", "Obstacles"]},
  {"guid": "aaaaaaaabbbbccccdddd000000000002", "address": "Ramp", "type": "template", "file": "./templates/../templates/ramp.json",
   "labels": ["Obstacles"]},
  {"guid": "aaaaaaaabbbbccccdddd000000000003", "address": "Wheel", "type": "sprite", "file": "art/wheel.png",
   "settings": {"pixelsPerUnit": 64}}
]})";

}  // namespace

TEST(AssetCatalogTest, FindsEntriesByEveryKey) {
  std::vector<std::string> problems;
  AssetCatalog c = AssetCatalog::Parse(GOOD, "catalog.json", problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(c.Entries().size(), 3u);

  // The look-ups below are compared by pointer, so each key has to lead to the same stored entry
  // and not to an equal copy. The pointers belong to c.
  const CatalogEntry* car = c.FindByAddress("Car");
  ASSERT_TRUE(car);
  // GUIDs are stored in lower case without dashes, and FindByGuid brings its argument to that form
  // too, so both spellings below match.
  EXPECT_EQ(car->guid, "aaaaaaaabbbbccccdddd000000000001");
  EXPECT_EQ(c.FindByGuid("aaaaaaaa-bbbb-cccc-dddd-000000000001"), car);
  EXPECT_EQ(c.FindByGuid("AAAAAAAABBBBCCCCDDDD000000000001"), car);
  EXPECT_EQ(c.FindByKey("Car"), car);
  EXPECT_EQ(c.FindByKey("templates/ramp.json"), c.FindByAddress("Ramp"));
  EXPECT_EQ(c.FindByKey("aaaaaaaabbbbccccdddd000000000003"), c.FindByAddress("Wheel"));
  EXPECT_EQ(c.FindByAddress("car"), nullptr);  // addresses are exact
  EXPECT_EQ(c.FindByGuid("not a guid"), nullptr);
  // The entry is const, and operator[] on a const nlohmann object requires the key to be present.
  EXPECT_EQ(c.FindByAddress("Wheel")->settings["pixelsPerUnit"], 64);

  // Matches come in catalogue order, and labels are compared with their case.
  auto obstacles = c.WithLabel("Obstacles");
  ASSERT_EQ(obstacles.size(), 2u);
  EXPECT_EQ(obstacles[0]->address, "Car");
  EXPECT_EQ(obstacles[1]->address, "Ramp");
  EXPECT_TRUE(c.WithLabel("obstacles").empty());
}

TEST(AssetCatalogTest, LeavesOutUnusableEntriesWithOneMessageEach) {
  struct Case {
    const char* entry;
    const char* problem;
  };
  // This entry comes first in every catalogue below, so the broken one is asset 1, counting from
  // 0. It also owns the address and GUID that the duplicate cases collide with.
  const std::string ok =
      R"({"guid": "00000000000000000000000000000001", "address": "Kept", "type": "audio", "file": "a.wav"})";
  // Each entry has one fault, so one message is expected. The duplicate GUID is written with
  // dashes and is caught only if GUIDs are brought to one form before they are compared.
  std::vector<Case> cases = {
      {R"({"address": "A", "type": "audio", "file": "a.wav"})", "asset 1 \"A\" has no \"guid\" text"},
      {R"({"guid": "00000000000000000000000000000002", "type": "audio", "file": "a.wav"})", "has no \"address\" text"},
      {R"({"guid": "00000000000000000000000000000002", "address": "B", "file": "a.wav"})", "has no \"type\" text"},
      {R"({"guid": "00000000000000000000000000000002", "address": "B", "type": "audio"})", "has no \"file\" text"},
      {R"({"guid": "1234", "address": "B", "type": "audio", "file": "a.wav"})", "GUID that is not 32 hex digits"},
      {R"({"guid": "0000000000000000000000000000000g", "address": "B", "type": "audio", "file": "a.wav"})",
       "GUID that is not 32 hex digits"},
      {R"({"guid": "00000000000000000000000000000002", "address": "B", "type": "sound", "file": "a.wav"})",
       "has the unknown type \"sound\""},
      {R"({"guid": "00000000000000000000000000000002", "address": "Kept", "type": "audio", "file": "b.wav"})",
       "\"Kept\" uses an address that an earlier asset has"},
      {R"({"guid": "00000000-0000-0000-0000-000000000001", "address": "B", "type": "audio", "file": "b.wav"})",
       "uses a GUID that an earlier asset has"},
      {R"({"guid": "00000000000000000000000000000002", "address": "B", "type": "audio", "file": "b.wav", "labels": "UI"})",
       "labels that are not a list of texts"},
      {R"({"guid": "00000000000000000000000000000002", "address": "B", "type": "audio", "file": "b.wav", "settings": 3})",
       "settings that are not an object"},
      {R"("just text")", "asset 1 is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::vector<std::string> problems;
    AssetCatalog catalog = AssetCatalog::Parse(std::string("{\"assets\": [") + ok + "," + c.entry + "]}",
                                               "content/catalog.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test: the
    // message has to open with the source name and the index.
    EXPECT_EQ(problems[0].rfind("content/catalog.json: asset 1", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // The earlier entry survives a clash, and a bad neighbour does not cost the good one its
    // place.
    ASSERT_EQ(catalog.Entries().size(), 1u);
    EXPECT_TRUE(catalog.FindByAddress("Kept"));
  }
}

TEST(AssetCatalogTest, AFileThatIsNoCatalogueGivesAnEmptyOne) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Bad syntax and valid JSON of the wrong shape get different messages. In the last text the
  // second line has "assets" in columns 1 to 8, the colon in 9, a space in 10 and the bracket in
  // 11, so the stray brace is reported at column 12.
  for (const Case& c : {Case{"", "catalog.json: parse error at line 1, column 1"},
                        Case{"[1, 2]", "catalog.json: not a catalogue"},
                        Case{"{\"assets\": 3}", "catalog.json: not a catalogue"},
                        Case{"{\"things\": []}", "catalog.json: not a catalogue"},
                        Case{"{\n\"assets\": [}", "catalog.json: parse error at line 2, column 12"}}) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    AssetCatalog catalog = AssetCatalog::Parse(c.text, "catalog.json", problems);
    EXPECT_TRUE(catalog.Entries().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}
