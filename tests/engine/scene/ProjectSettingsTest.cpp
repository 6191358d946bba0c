/*
 * Checks how the project settings and the scene build list load: good files from the test content,
 * broken JSON written to a scratch folder, and last the game's own files. The fixture loads valid
 * settings before each test, so a later load that fails has to take back the names already in
 * force, not just refuse new ones. Failures are judged by the return value, by the message and
 * number of log lines, and by the state left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ProjectSettings.h"
#include "tests/engine/scene/ContentFixture.h"

namespace scene_test {
namespace {

using engine::Layers;
using engine::ProjectSettings;

class ProjectFiles : public ContentTest {};

TEST_F(ProjectFiles, ProjectNamesUserLayersAndIgnoredPairs) {
  // These names come from the settings that SetUp loaded; the test loads nothing itself.
  EXPECT_EQ(Layers::NameToLayer("Car"), 8);
  EXPECT_EQ(Layers::NameToLayer("ROAD"), 9);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  // Fatal on a wrong size, because the next line indexes the first pair.
  ASSERT_EQ(ProjectSettings::IgnoredCollisions().size(), 1u);
  EXPECT_EQ(ProjectSettings::IgnoredCollisions()[0], (std::pair<std::string, std::string>{"Car", "UI"}));
}

TEST_F(ProjectFiles, BadProjectFilesKeepOnlyTheBuiltInLayers) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text is paired with a fragment of the message it must produce, so the wording around the
  // fragment may change freely.
  const Case cases[] = {
      {R"({"layers": {"2": "Lava"}})", "field \"layers\": layer 2 is built in"},
      {R"({"layers": {"40": "Lava"}})", "\"40\" is not a layer number"},
      {R"({"layers": {"eight": "Lava"}})", "\"eight\" is not a layer number"},
      {R"({"layers": {"8": "Lava", "9": "Lava"}})", "the layer name \"Lava\" is used twice"},
      {R"({"layers": {"8": ""}})", "expected a name for layer 8"},
      {R"({"layers": {"8": "Lava"}, "physics": {"ignoredCollisions": [["Lava", "Mud"]]}})",
       "field \"physics.ignoredCollisions[0]\": no layer named \"Mud\""},
      {R"({"physics": {"ignoredCollisions": [["Default"]]}})", "expected two layer names"},
      {R"({"physics": {"gravity": -9.8}})", "unknown key \"gravity\""},
      {R"({"tags": []})", "unknown key \"tags\""},
      {R"({"layers": )", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    EXPECT_FALSE(ProjectSettings::Load(Write("project.json", c.text)));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0];
    // SetUp had put Car on layer 8, so -1 shows that a failed load also drops the earlier
    // settings.
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    // In the case with Mud, layer 8 is well formed and only the physics part is wrong, yet Lava
    // must not remain: a load counts as a whole or not at all.
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_TRUE(ProjectSettings::IgnoredCollisions().empty());
    // Asked for the error, the caller reports it: nothing is logged.
    log.Clear();
    std::string error;
    EXPECT_FALSE(ProjectSettings::Load(Write("project.json", c.text), error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(ProjectFiles, BuildListFindsScenesByNameAndIndex) {
  engine::BuildList list;
  // B states its index; A has none and takes its zero-based position, 1.
  ASSERT_TRUE(list.Load(Write("build.json", R"({"scenes": [
      {"name": "B", "index": 3, "file": "b.json"}, {"name": "A", "file": "a.json"}]})")));
  ASSERT_NE(list.Find("A"), nullptr);
  EXPECT_EQ(list.Find("A")->index, 1);  // its place in the list
  EXPECT_EQ(list.Find(3)->name, "B");
  // First means the lowest index, not the first entry written: A with 1 comes before B with 3.
  EXPECT_EQ(list.First()->name, "A");
  EXPECT_EQ(list.Find("C"), nullptr);

  // The faults in turn: a repeated name, an index of 1 that clashes with B's position 1, an entry
  // without a file, and a root that is not an object.
  for (const char* text : {R"({"scenes": [{"name": "A", "file": "a"}, {"name": "A", "file": "b"}]})",
                           R"({"scenes": [{"name": "A", "index": 1, "file": "a"}, {"name": "B", "file": "b"}]})",
                           R"({"scenes": [{"name": "A"}]})", R"([])"}) {
    SCOPED_TRACE(text);
    log.Clear();
    EXPECT_FALSE(list.Load(Write("build.json", text)));
    EXPECT_EQ(ContentErrors(), 1u);
    // The list held A and B from the good load, so a failed load must empty it.
    EXPECT_TRUE(list.Entries().empty());
  }
}

// The game's own project settings and build list must stay readable.
TEST_F(ProjectFiles, TheGamesProjectFilesLoad) {
  // Full paths are used because the fixture has pointed the content root at the test content.
  std::string content = std::string(DD_SOURCE_DIR) + "/content/";
  EXPECT_TRUE(ProjectSettings::Load(content + "project.json"));
  EXPECT_EQ(Layers::NameToLayer("Car"), 8);
  engine::BuildList list;
  EXPECT_TRUE(list.Load(content + "build.json"));
  ASSERT_NE(list.First(), nullptr);
  EXPECT_EQ(list.First()->name, "HomeScene");
  EXPECT_EQ(ContentErrors(), 0u);
}

}  // namespace
}  // namespace scene_test
