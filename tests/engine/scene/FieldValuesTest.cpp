/*
 * Feeds JSON field values to the Probe and Linker components and checks both sides of the reader:
 * the forms it accepts and the messages it gives for the rest. Both tests run over tables, so a
 * new form or error is usually one more row. Good values go through a small template built by
 * ProbeWith, bad ones through whole scene files loaded over a running scene. That second test also
 * checks that a failed load changes nothing in the active scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace scene_test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

class FieldValues : public ContentTest {
 protected:
  // A template whose root carries one probe with the given field values.
  std::shared_ptr<engine::ObjectTemplate> ProbeWith(const std::string& fields) {
    // The field text is spliced in as it stands, so it must be a complete JSON object with its
    // braces. Each call overwrites the same probe.json, and the result is empty when the load
    // fails.
    return engine::ObjectTemplate::LoadFile(
        Write("probe.json", R"({"kind": "template", "root": {"components": [{"type": "Probe", "fields": )" + fields +
                                "}]}}"));
  }
};

TEST_F(FieldValues, EveryBuiltInFieldTypeReads) {
  // The field text doubles as the trace label, so a failing check shows which row it belongs to.
  struct Case {
    const char* fields;
    std::function<void(const Probe&)> check;
  };
  // Some rows rest on defaults or conversions. A colour of three numbers gets alpha 1. The mask
  // names Default and ROAD are layers 0 and 9, so they give 1 + 512 = 513, while a plain number
  // such as 6 is taken as the mask bits themselves. An enum can be given by name or by number.
  const Case cases[] = {
      {R"({"small": -128, "big": 4294967295})",
       [](const Probe& p) {
         EXPECT_EQ(p.small, -128);
         // The largest value that 32 unsigned bits can hold, so the top of the range is accepted.
         EXPECT_EQ(p.big, 4294967295u);
       }},
      {R"({"big": 7.0, "speed": 2, "precise": 0.125})",
       [](const Probe& p) {
         // A number written with a decimal point still counts as whole when its fraction is zero.
         // The value 1.5 for the same field is refused in the next test.
         EXPECT_EQ(p.big, 7u);
         EXPECT_FLOAT_EQ(p.speed, 2);
         EXPECT_DOUBLE_EQ(p.precise, 0.125);
       }},
      {R"({"on": true, "label": "héllo"})",
       [](const Probe& p) {
         EXPECT_TRUE(p.on);
         EXPECT_EQ(p.label, "héllo");
       }},
      {R"({"mood": "Grumpy"})", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Grumpy); }},
      {R"({"mood": 3})", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::HAPPY); }},
      {R"({"v2": [1, 2], "v3": [3, 4], "v4": [1, 2, 3, 4]})",
       [](const Probe& p) {
         EXPECT_EQ(p.v2, Vec2(1, 2));
         // Two numbers are enough for a Vec3, and z becomes 0. A single number is an error, as the
         // next test shows.
         EXPECT_EQ(p.v3, Vec3(3, 4, 0));
         EXPECT_EQ(p.v4, Vec4(1, 2, 3, 4));
       }},
      {R"({"v2": {"y": 5}, "v3": {"x": 1, "y": 2, "z": 3}, "rect": {"x": 1, "y": 2, "width": 3, "height": 4}})",
       [](const Probe& p) {
         // In the object form a missing key counts as 0, so y alone gives (0, 5).
         EXPECT_EQ(p.v2, Vec2(0, 5));
         EXPECT_EQ(p.v3, Vec3(1, 2, 3));
         EXPECT_EQ(p.rect, Rect(1, 2, 3, 4));
       }},
      {R"({"color": [1, 0.5, 0]})", [](const Probe& p) { EXPECT_EQ(p.color, Color(1, 0.5f, 0, 1)); }},
      {R"({"color": {"r": 0, "g": 0, "b": 1, "a": 0.25}})",
       [](const Probe& p) { EXPECT_EQ(p.color, Color(0, 0, 1, 0.25f)); }},
      {R"({"color": "#FF000080"})",
       [](const Probe& p) {
         EXPECT_FLOAT_EQ(p.color.r, 1);
         // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
         EXPECT_FLOAT_EQ(p.color.a, 128 / 255.0f);
       }},
      {R"({"mask": ["Default", "ROAD"]})", [](const Probe& p) { EXPECT_EQ(uint32_t(p.mask), 1u | (1u << 9)); }},
      {R"({"mask": "Car"})", [](const Probe& p) { EXPECT_TRUE(p.mask.Contains(8)); }},
      {R"({"mask": 6})", [](const Probe& p) { EXPECT_EQ(uint32_t(p.mask), 6u); }},
      {R"({"numbers": [3, 1, 2], "flags": [true, false, true]})",
       [](const Probe& p) {
         EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
         EXPECT_EQ(p.flags, (std::vector<bool>{true, false, true}));
       }},
      {R"({"entries": [{"label": "a", "count": 1}, {"count": 2}]})",
       [](const Probe& p) {
         ASSERT_EQ(p.entries.size(), 2u);
         EXPECT_EQ(p.entries[0].label, "a");
         // The second record has no label and still loads, so a record may leave fields out.
         EXPECT_EQ(p.entries[1].count, 2);
       }},
      {R"({"payload": {"car": "red", "n": [1, 2]}})",
       [](const Probe& p) { EXPECT_EQ(p.payload, nlohmann::json::parse(R"({"car": "red", "n": [1, 2]})")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    auto t = ProbeWith(c.fields);
    // A failed load ends the whole test at this row, because the next line needs the template.
    ASSERT_TRUE(t) << log.Lines().back();
    c.check(*t->Root().GetComponent<Probe>());
  }
  // The log is not cleared between rows, so this one count covers the whole table.
  EXPECT_EQ(ContentErrors(), 0u);
}

// Each broken scene fails with one line naming the file, the object path and the field, builds
// nothing, and leaves the scene that was there.
TEST_F(FieldValues, BadContentFailsWithOneLineAndLeavesTheSceneAlone) {
  // Supplies an asset that exists but is no sticker, so that a wrong type can be told apart from a
  // key that is not found.
  FakeResolver resolver;
  resolver.assets["decals/mud"] = std::make_shared<Decal>();
  // The fault lies in the child Lid. The last row uses this template to check that an error inside
  // it is reported together with the scene object that wanted it.
  std::string badTemplate = Write("templates/Bad.json", R"({"kind": "template", "root": {"name": "Crate",
      "children": [{"name": "Lid", "components": [{"type": "Probe", "fields": {"speed": false}}]}]}})");

  struct Case {
    std::string objects;  // the scene's "objects", or a whole file when it does not start with '['
    std::vector<std::string> fragments;
  };
  // Wraps the fields in a single root named Car, so the rows built with it share the object path
  // "Car".
  auto probe = [](const std::string& fields) {
    return R"([{"name": "Car", "components": [{"type": "Probe", "fields": )" + fields + "}]}]";
  };
  // The parse error row is a whole file, so its column counts from the first brace: column 44 is
  // the second of the two commas. Indices in field paths start at 0, so "two" in [1, "two"] is
  // numbers[1]. The values 1.2e94 and -9.3e18 do not even fit a signed 64-bit integer, so the
  // range must be checked before converting, which C++ leaves undefined for them. An override
  // without a path means the instance's root, which has no Linker because that sits on Body.
  const std::vector<Case> cases = {
      {R"({"kind": "scene", "objects": [{"name": "A",, }]})", {"parse error at line 1, column 44"}},
      {R"({"kind": "template", "objects": []})", {"expected \"kind\": \"scene\""}},
      {R"([{"name": "Car", "components": [{"type": "Rocket"}]}])", {"object \"Car\"", "unknown component type \"Rocket\""}},
      {R"([{"name": "Car", "colour": 1}])", {"object \"Car\"", "unknown key \"colour\""}},
      {R"([{"name": "Car", "layer": "Lava"}])", {"object \"Car\"", "field \"layer\"", "no layer named \"Lava\""}},
      {R"([{"id": 1, "name": "A"}, {"id": 1, "name": "B"}])", {"object \"B\"", "local id 1 is used twice"}},
      {probe(R"({"sped": 1})"), {"object \"Car\"", "field \"Probe.sped\"", "unknown field"}},
      {probe(R"({"speed": "fast"})"), {"field \"Probe.speed\"", "expected a number, got \"fast\""}},
      {probe(R"({"on": 1})"), {"field \"Probe.on\"", "expected true or false, got 1"}},
      {probe(R"({"label": 5})"), {"field \"Probe.label\"", "expected a text"}},
      {probe(R"({"mood": "SAD"})"), {"field \"Probe.mood\"", "no value \"SAD\" in"}},
      {probe(R"({"small": 300})"), {"field \"Probe.small\"", "out of range"}},
      {probe(R"({"big": -1})"), {"field \"Probe.big\"", "out of range"}},
      {probe(R"({"big": 1.5})"), {"field \"Probe.big\"", "expected a whole number"}},
      {probe(R"({"small": 1.2e94})"), {"field \"Probe.small\"", "out of range"}},
      {probe(R"({"big": -9.3e18})"), {"field \"Probe.big\"", "out of range"}},
      {probe(R"({"v3": [1]})"), {"field \"Probe.v3\"", "expected [x, y, z]"}},
      {probe(R"({"v2": {"q": 1}})"), {"field \"Probe.v2\"", "expected [x, y]"}},
      {probe(R"({"color": "#GG0000"})"), {"field \"Probe.color\"", "expected a colour"}},
      {probe(R"({"mask": ["Default", "Lava"]})"), {"field \"Probe.mask\"", "no layer named \"Lava\""}},
      {probe(R"({"numbers": [1, "two"]})"), {"field \"Probe.numbers[1]\"", "expected a whole number"}},
      {probe(R"({"entries": [{"label": "a"}, {"lable": "b"}]})"), {"field \"Probe.entries[1].lable\"", "no such field"}},
      {probe(R"({"target": 99})"), {"field \"Probe.target\"", "no object or component with local id 99"}},
      {probe(R"({"target": "Car"})"), {"field \"Probe.target\"", "expected a local id"}},
      {probe(R"({"sticker": "nowhere"})"), {"field \"Probe.sticker\"", "no asset \"nowhere\" (not in the catalogue)"}},
      {probe(R"({"sticker": "decals/mud"})"), {"field \"Probe.sticker\"", "the asset \"decals/mud\" is not a"}},
      {R"([{"id": 1, "name": "Lone"}, {"name": "Car", "components": [{"type": "Linker", "fields": {"probe": 1}}]}])",
       {"object \"Car\"", "field \"Linker.probe\"", "local id 1 is not a Probe"}},
      {R"([{"name": "Car", "children": [{"name": "Body", "children": [{"name": "Wheel",
          "components": [{"type": "Probe", "fields": {"speed": []}}]}]}]}])",
       {"object \"Car/Body/Wheel\"", "field \"Probe.speed\""}},
      {R"([{"name": "Red", "template": "templates/Car.json",
          "overrides": [{"path": "Wheel/Hub", "component": "Probe", "field": "speed", "value": 1}]}])",
       {"object \"Red/Wheel/Hub\"", "no object at this path"}},
      {R"([{"name": "Red", "template": "templates/Car.json",
          "overrides": [{"component": "Probe", "field": "sped", "value": 1}]}])",
       {"object \"Red\"", "field \"Probe.sped\"", "unknown field"}},
      {R"([{"name": "Red", "template": "templates/Car.json",
          "overrides": [{"component": "Linker", "field": "object", "value": 1}]}])",
       {"object \"Red\"", "has no Linker component"}},
      {R"([{"name": "Red", "template": "templates/None.json"}])", {"object \"Red\"", "field \"template\"", "no asset"}},
      {R"([{"name": "Box", "template": ")" + badTemplate + R"("}])",
       {"object \"Box\"", "field \"template\"", "object \"Crate/Lid\", field \"Probe.speed\": expected a number"}},
  };

  // Gives the failing loads something to damage. The probe count and the root list are taken after
  // this load, so they describe the scene that must survive.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Track"));
  const int alive = Probe::Alive();
  const auto roots = engine::Runtime::Get().ActiveScene().GetRootObjects();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.objects);
    // A row that starts with '[' is only the list of objects and gets the scene wrapper; any other
    // row is used as the complete file.
    std::string text = c.objects[0] == '[' ? R"({"kind": "scene", "objects": )" + c.objects + "}" : c.objects;
    // A separate name for each row lets the check on the logged file name prove that the line is
    // about this row.
    std::string file = "broken" + std::to_string(i) + ".json";
    std::string path = Write(file, text);
    // Cleared right before the load, so the counts and the wake check below cover this row alone.
    log.Clear();
    WakeLog().clear();
    EXPECT_FALSE(engine::SceneManager::Get().LoadSceneFile(path));
    ASSERT_EQ(ContentErrors(), 1u);
    // Together with the count above this means that the content error is the only line of any
    // kind, with no follow-up messages from later steps.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    EXPECT_NE(line.find(file), std::string::npos) << line;
    // The fragments may stand anywhere in the line; neither their order nor the text between them
    // is checked.
    for (const std::string& f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line;
    EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Track");
    // Compares the object pointers, so roots that were rebuilt under the same names would not pass
    // as the old ones.
    EXPECT_EQ(engine::Runtime::Get().ActiveScene().GetRootObjects(), roots);
    // Had the failed load left half-built probes behind, the count would now be higher than before
    // it.
    EXPECT_EQ(Probe::Alive(), alive);
    EXPECT_TRUE(WakeLog().empty());
  }
  // The game goes on: frames run and a good scene still loads.
  Frames(2);
  EXPECT_TRUE(engine::SceneManager::Get().LoadScene("Garage"));
}

}  // namespace
}  // namespace scene_test
