// The drawing components' designer-set fields as content files give them, and sorting layers from the
// project file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/AssetResolver.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

// Writes JSON text to a temporary file, loads it as an object template or as the project's sorting
// layers, and compares the result with what the text said. Asset names in the JSON are looked up
// in an in-memory map that the fixture installs as the current resolver, so a test must fill the
// map before it loads, and can then compare references by pointer. All writes go to the one path,
// each replacing the last. The resolver and the sorting layers are static state, so the fixture
// puts both back after each test.
class FakeStore : public AssetResolver {
 public:
  std::map<std::string, std::shared_ptr<Asset>> assets;
  // The requested type is ignored, so an asset is handed back whatever kind the field wants. The
  // error text is set only when the key is absent, together with a null result.
  std::shared_ptr<Asset> Resolve(const std::string& key, std::type_index, std::string& error) override {
    auto it = assets.find(key);
    if (it == assets.end()) error = "unknown";
    return it == assets.end() ? nullptr : it->second;
  }
};

class ContentFieldsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AssetResolver::SetCurrent(&store);
    // The random suffix keeps test processes that run side by side from writing over each other's
    // file.
    file = std::filesystem::temp_directory_path() /
           ("dd-render-content-" + std::to_string(std::random_device{}()) + ".json");
  }
  void TearDown() override {
    // The resolver was given the address of a fixture member, so it has to be cleared before the
    // fixture is destroyed.
    AssetResolver::SetCurrent(nullptr);
    std::filesystem::remove(file);
    // Without this, a list such as Sky, Default, Cars, Front would stay in force and shift the
    // layer values seen by later tests.
    SortingLayer::ResetToDefault();
    EngineTest::TearDown();
  }
  SceneObject* Load(const std::string& json) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(file) << json;
    auto t = ObjectTemplate::LoadFile(file.string());
    // A template that does not load gives null instead of an instance, so callers assert on the
    // result before using it.
    return t ? Instantiate(t) : nullptr;
  }
  FakeStore store;
  std::filesystem::path file;
};

TEST_F(ContentFieldsTest, DrawingComponentsReadTheirFields) {
  auto ball = UnitSprite(SolidTexture(8, 8, RED));
  auto mat = std::make_shared<Material>();
  auto picture = std::make_shared<RenderTexture>(64, 32);
  // The keys have to match the names in the JSON below exactly. The assignment replaces the whole
  // map.
  store.assets = {{"Art/Ball", ball}, {"Materials/Dust", mat}, {"Pictures/Saved", picture}};
  // The cullingMask here is 2^32 - 1, all 32 bits set, which a signed 32-bit integer could not
  // hold.
  SceneObject* root = Load(R"({"kind": "template", "root": {"name": "Car", "components": [
      {"type": "SortingGroup", "fields": {"sortingLayerName": "Cars", "sortingOrder": 7}},
      {"type": "Camera", "fields": {"orthographicSize": 12, "backgroundColor": [0.1, 0.2, 0.3, 1],
                                    "clearFlags": "Depth", "cullingMask": 4294967295, "depth": 2,
                                    "targetTexture": "Pictures/Saved"}},
      {"type": "SpriteRenderer", "fields": {"sprite": "Art/Ball", "color": [1, 0, 0, 0.5], "flipX": true,
                                            "sortingOrder": 3, "sortingLayerName": "Cars",
                                            "sharedMaterials": ["Materials/Dust"],
                                            "maskInteraction": "VisibleInsideMask"}},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 2, 0]], "startWidth": 0.3,
                                          "endWidth": 0.1, "startColor": [0, 1, 0, 1], "loop": true,
                                          "useWorldSpace": false}},
      {"type": "ParticleSystem", "fields": {"rateOverTime": 25, "startLifetime": [0.5, 1.5],
                                            "startColor": [1, 1, 0, 1], "gravityModifier": 0.5,
                                            "emissionEnabled": false, "playOnWake": false,
                                            "simulationSpace": "Local", "burstCount": 4}},
      {"type": "SpriteMask", "fields": {"sprite": "Art/Ball", "alphaCutoff": 0.5}}]}})");
  // A failed load prints the captured log, where the reason can be looked for.
  ASSERT_TRUE(root) << ::testing::PrintToString(log.Lines());
  auto* group = root->GetComponent<SortingGroup>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->sortingLayerName, "Cars");
  EXPECT_EQ(group->sortingOrder, 7);
  auto* cam = root->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12);
  EXPECT_EQ(cam->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(cam->depth, 2);
  // Pointer equality: the camera must hold the very texture from the store, not a copy with the
  // same size.
  EXPECT_EQ(cam->targetTexture, picture);
  auto* sprite = root->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->sprite, ball);
  EXPECT_EQ(sprite->color, Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(sprite->flipX);
  // The JSON leaves flipY out, so this checks that an absent field keeps its default while its
  // neighbour flipX is set.
  EXPECT_FALSE(sprite->flipY);
  EXPECT_EQ(sprite->sortingOrder, 3);
  EXPECT_EQ(sprite->sortingLayerName, "Cars");
  EXPECT_EQ(sprite->SharedMaterial(), mat);
  EXPECT_EQ(sprite->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  auto* line = root->GetComponent<LineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  auto* ps = root->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  EXPECT_FLOAT_EQ(ps->rateOverTime, 25);
  // A two-number array fills the vector in order: 0.5 goes to x and 1.5 to y.
  EXPECT_EQ(ps->startLifetime, Vec2(0.5f, 1.5f));
  EXPECT_FALSE(ps->emissionEnabled);
  EXPECT_FALSE(ps->IsPlaying());  // not played on wake
  EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::Local);
  EXPECT_EQ(ps->burstCount, 4);
  auto* mask = root->GetComponent<SpriteMask>();
  ASSERT_TRUE(mask);
  EXPECT_FLOAT_EQ(mask->alphaCutoff, 0.5f);
  EXPECT_EQ(mask->sprite, ball);
}

TEST_F(ContentFieldsTest, InstancesOfATemplateShareItsMaterialUntilTheyTakeTheirOwn) {
  auto mat = std::make_shared<Material>();
  store.assets = {{"Materials/Road", mat}};
  // Written by hand instead of through Load, because one loaded template has to be instantiated
  // twice.
  std::ofstream(file) << R"({"kind": "template", "root": {"components": [
      {"type": "SpriteRenderer", "fields": {"sharedMaterials": ["Materials/Road"]}}]}})";
  auto t = ObjectTemplate::LoadFile(file.string());
  ASSERT_TRUE(t);
  SpriteRenderer* a = Instantiate(t)->GetComponent<SpriteRenderer>();
  SpriteRenderer* b = Instantiate(t)->GetComponent<SpriteRenderer>();
  EXPECT_EQ(a->SharedMaterial(), mat);
  // GetMaterial gives this renderer a material of its own, so the offset does not reach the shared
  // one that the other instance still uses.
  a->GetMaterial()->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(b->SharedMaterial(), mat);
  EXPECT_EQ(mat->GetTextureOffset("_MainTex"), Vec2(0, 0));
  // A second GetMaterial call must return the same own material. A fresh copy of the shared one
  // would read (0, 0) here.
  EXPECT_EQ(a->GetMaterial()->GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
}

TEST_F(ContentFieldsTest, SortingLayersComeFromTheProjectFile) {
  std::ofstream(file) << R"({"layers": {"8": "Car"}, "sortingLayers": ["Sky", "Default", "Cars", "Front"]})";
  ASSERT_TRUE(SortingLayer::LoadProjectFile(file.string()));
  // A layer's value is its position in the list: Sky 0, Default 1, Cars 2, Front 3. Default need
  // not come first.
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Sky"), 0);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Cars"), 2);
  // An unknown name sorts as Default, with one line however often it is asked.
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nowhere"), 1);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nowhere"), 1);
  EXPECT_EQ(log.Count("Sorting layer 'Nowhere' is not defined"), 1u);

  // A string where a list is expected makes the whole load fail.
  std::ofstream(file) << R"({"sortingLayers": "Sky"})";
  EXPECT_FALSE(SortingLayer::LoadProjectFile(file.string()));
  EXPECT_FALSE(SortingLayer::LoadProjectFile(file.string() + ".missing"));
  EXPECT_EQ(SortingLayer::Layers().size(), 4u);  // a bad file changes nothing
  // Leaving the list out is not an error, unlike the malformed one above: the load succeeds and
  // replaces the four layers with Default alone.
  std::ofstream(file) << R"({"layers": {}})";
  EXPECT_TRUE(SortingLayer::LoadProjectFile(file.string()));
  EXPECT_EQ(SortingLayer::Layers(), std::vector<std::string>{"Default"});
}

}  // namespace
