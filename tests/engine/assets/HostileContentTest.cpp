// Content files that are broken on purpose (numbers beyond a double, values nested thousands deep, a
// catalogue naming files outside the content folder) fail as content errors with a place, in a load and
// in the content check, and never take the process down.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentCheck.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ContentFolder {
 public:
  ContentFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-content-XXXXXX").string();
    _path = mkdtemp(pattern.data()) ? pattern : std::string();
    Write("build.json", R"({"scenes": []})");
    Write("catalog.json", R"({"assets": []})");
  }
  ~ContentFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(_path) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // A catalogue of one asset.
  void Catalogue(const std::string& type, const std::string& file) const {
    Write("catalog.json", R"({"assets": [{"guid": "0123456789abcdef0123456789abcdef", "address": "Probe", "type": ")" +
                              type + R"(", "file": ")" + file + R"("}]})");
  }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

std::string Nested(int levels, const std::string& open, const std::string& middle, const std::string& close) {
  std::string text;
  text.reserve(levels * (open.size() + close.size()) + middle.size());
  for (int i = 0; i < levels; ++i) text += open;
  text += middle;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

class HostileContent : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    ContentRoot::SetPath("content");
    EngineTest::TearDown();
  }
  // Runs the content check over the folder; returns its report.
  std::string Check(int expectedStatus = 1) {
    ContentRoot::SetPath(folder.Path());
    std::ostringstream out;
    EXPECT_EQ(ContentCheck::Run(out), expectedStatus) << out.str();
    return out.str();
  }
  ContentFolder folder;
};

}  // namespace

// Every kind of content file: the one place the text is parsed catches a number too large for a
// double, and the report says where it stands.
TEST_F(HostileContent, ANumberBeyondADoubleIsAContentErrorWithItsPlace) {
  struct Case {
    const char* kind;
    const char* type;  // catalogue type, empty when the file is not a catalogued asset
    const char* file;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"template", "template", "templates/Big.json",
       R"({"kind": "template", "root": {"name": "A", "transform": {"position": [1e309, 0, 0]}}})",
       "FAILED template \"Probe\" (file templates/Big.json): parse error at line 1, column 75: number overflow parsing "
       "'1e309'"},
      {"scene", "scene", "scenes/Big.json", "{\"kind\": \"scene\",\n \"objects\": [1e309]}",
       "parse error at line 2, column 18: number overflow"},
      {"data asset", "data", "data/Big.json", R"({"kind": "data", "type": "Probe", "value": -1e400})",
       "number overflow parsing '-1e400'"},
      {"animation", "animation", "anim/Big.json", R"({"states": [{"speed": 1e309}]})", "number overflow"},
      {"material", "material", "materials/Big.json", R"({"shader": "Sprite", "floats": {"_A": 1e309}})",
       "number overflow"},
      {"build list", "", "build.json", R"({"scenes": [{"name": "A", "file": "a.json", "index": 1e309}]})",
       "FAILED build list: Content error in build.json: parse error at line 1, column 58: number overflow"},
      {"project file", "", "project.json", R"({"layers": {"8": 1e309}})",
       "FAILED project settings: Content error in project.json: parse error at line 1, column 22: number overflow"},
      {"catalogue", "", "catalog.json", "{\"assets\": [\n 1e309]}",
       "FAILED catalogue catalog.json: parse error at line 2, column 6: number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    folder.Write("build.json", R"({"scenes": []})");
    folder.Write("catalog.json", R"({"assets": []})");
    std::filesystem::remove(folder.Path() + "/project.json");
    if (*c.type) folder.Catalogue(c.type, c.file);
    folder.Write(c.file, c.text);
    log.Clear();
    std::string report = Check();
    std::string all = report;
    for (const std::string& line : log.Lines()) all += line + "\n";
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
  }
}

// Names and values quoted from a file show their control bytes as escapes, and a huge one is cut.
TEST_F(HostileContent, ContentMessagesEscapeControlBytesAndCutHugeNames) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"la\u001b[2Jyers\nFAILED nothing": {}})", "unknown key \"la\\x1b[2Jyers\\nFAILED nothing\""},
      {"{\"" + std::string(100000, 'k') + "\": {}}", "kkkk... ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    folder.Write("project.json", c.text);
    std::string report = Check();
    EXPECT_NE(report.find(c.expected), std::string::npos) << report.substr(0, 300);
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
    EXPECT_LT(report.size(), 2000u);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

// Deep nesting stops at a limit with a message instead of running a reader's recursion off the stack.
TEST_F(HostileContent, DeepNestingStopsAtALimitWithAClearError) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"20,000 nested children",
       R"({"kind": "template", "root": )" + Nested(20000, R"({"name": "C", "children": [)", "", "]}") + "}",
       "values nested deeper than 100 levels"},
      {"a field 100,000 lists deep",
       R"({"kind": "template", "root": {"name": "A", "tag": )" + Nested(100000, "[", "", "]") + "}}",
       "parse error at line 1, column 149: values nested deeper than 100 levels"},
      {"children deeper than the reader's limit, within the text's",
       R"({"kind": "template", "root": )" + Nested(45, R"({"name": "C", "children": [)", "", "]}") + "}",
       "children nested deeper than 40 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Catalogue("template", "templates/Deep.json");
    folder.Write("templates/Deep.json", c.text);
    std::string report = Check();
    EXPECT_NE(report.find(c.expected), std::string::npos) << report.substr(0, 2000);
  }
}

TEST(JsonTextTest, QuotesShowOnlyTheStartOfHugeOrDeepValues) {
  nlohmann::json deep = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
  EXPECT_EQ(JsonText::Quote(deep), std::string(37, '[') + "...");
  nlohmann::json wide = nlohmann::json::array();
  for (int i = 0; i < 1000000; ++i) wide.push_back(i);
  EXPECT_EQ(JsonText::Quote(wide), "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1...");
  EXPECT_EQ(JsonText::Quote(nlohmann::json(std::string(5000, 'x'))), "\"" + std::string(36, 'x') + "...");
  EXPECT_EQ(JsonText::Quote(nlohmann::json({{"speed", 2}})), R"({"speed":2})");
}

TEST(JsonTextTest, ParseErrorsNameLineAndColumn) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"a\": 1,,}", "parse error at line 1, column 9: syntax error"},
      {"// comment\n{\"a\": 1e999}", "parse error at line 2, column 11: number overflow parsing '1e999'"},
      {"/* [[[[ */ \"[{\" \n [", "parse error at line 2, column 2: syntax error"},
      // Brackets inside texts and comments do not count towards the depth.
      {R"({"s": "[[[\"[", // [[[)"
       "\n"
       R"( "d": )" +
           Nested(100, "[", "", "]") + "}",
       "parse error at line 2, column 106: values nested deeper than 100 levels"},
      {"", "parse error at line 1, column 1"},
      // A NUL byte ends nothing: whatever follows it is still part of the text.
      {std::string("{\"a\": 1}\0anything", 17), "parse error at line 1, column 9: a NUL byte"},
      {std::string("{\"a\":\n\0 1}", 10), "parse error at line 2, column 1: a NUL byte"},
  };
  for (const Case& c : cases) {
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(JsonText::Parse(c.text, out, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
  nlohmann::json out;
  std::string error;
  ASSERT_TRUE(JsonText::Parse("// a\n{\"a\": [1, {\"b\": null}], \"c\": \"d\"} /* end */", out, error)) << error;
  EXPECT_EQ(out, nlohmann::json::parse(R"({"a": [1, {"b": null}], "c": "d"})"));
}

// The catalogue cannot point the game at files outside the content folder, and its own parse errors
// say where they are.
TEST_F(HostileContent, ACatalogueEntryOutsideTheContentFolderFailsTheCheck) {
  for (const char* file : {"../../etc/passwd", "/etc/passwd", "sounds/../../outside.wav", ".."}) {
    SCOPED_TRACE(file);
    folder.Catalogue("audio", file);
    std::string report = Check();
    EXPECT_NE(report.find("FAILED catalogue catalog.json: asset 0 \"Probe\" names the file"), std::string::npos)
        << report;
    EXPECT_NE(report.find("outside the content folder"), std::string::npos) << report;
  }
  folder.Catalogue("audio", "sounds/../sounds/inside.wav");
  EXPECT_EQ(Check().find("outside the content folder"), std::string::npos);
}

// A second transform component replaces the first before the values read for the first are set, which
// then land on a destroyed component; the reader refuses it.
TEST_F(HostileContent, ASecondTransformOnOneObjectIsAContentError) {
  folder.Catalogue("scene", "scenes/Twice.json");
  folder.Write("scenes/Twice.json", R"({"kind": "scene", "objects": [{"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}}, {"type": "RectTransform"}]}]})");
  std::string report = Check();
  EXPECT_NE(report.find(R"(object "Panel": a second transform ("RectTransform"); an object has one)"),
            std::string::npos)
      << report;
  folder.Write("scenes/Twice.json", R"({"kind": "scene", "objects": [{"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}}, {"type": "Image"}]}]})");
  EXPECT_EQ(Check(0).find("FAILED"), std::string::npos);
}

// A template whose object is made from the template itself: loaded through the store (which loads
// what a template names before building it), the load ends in a content error rather than waiting for
// itself.
TEST_F(HostileContent, ATemplateMadeOfItselfFailsRatherThanWaitingForItself) {
  folder.Catalogue("template", "templates/Loop.json");
  folder.Write("templates/Loop.json", R"({"kind": "template", "root": {"children": [{"template": "Probe"}]}})");
  ContentRoot::SetPath(folder.Path());
  auto load = AssetStore::Get().Load<ObjectTemplate>("Probe");
  for (int i = 0; i < 500 && !load->IsDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Result());
  EXPECT_TRUE(log.Contains("refers back to itself")) << log.Lines().front();
}
