// Materials from content files, their properties and texture scale and offset, and how a per-renderer
// property set overrides a shared material.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/TestShaders.h"

using namespace engine;
using namespace render_test;

namespace {

// Loads materials from JSON text and checks what each section turns into, what is logged and when
// no material comes back at all. Textures are found through a resolver callback that the caller
// passes in, so these tests need neither files nor a running engine. The later tests do draw: two
// sprites share one material, and a property block set on one of them must change its pixels
// without touching the material or the other sprite.
TEST(MaterialTest, ReadsEveryKindOfPropertyFromItsFile) {
  auto brush = std::make_shared<Texture2D>(4, 4);
  std::vector<std::string> asked;
  auto resolve = [&](const std::string& ref) -> std::shared_ptr<Texture> {
    asked.push_back(ref);
    return ref == "Art/Brush.png" ? brush : nullptr;
  };
  // Short lists are filled up: the two-number vector gets zeros for z and w, and the three-number
  // colour gets alpha 1. A texture entry may be an object with offset and scale, or null.
  auto m = Material::LoadFromJsonText(R"({
    "shader": "Test/Stamp",
    "floats": {"_BrushScale": 2.5},
    "ints": {"_UseEraser": 1},
    "vectors": {"_BrushPosition": [0.25, 0.75]},
    "colors": {"_BrushColor": [1, 0, 0]},
    "matrices": {"_TRSMatrix": [2,0,0,0, 0,2,0,0, 0,0,2,0, 1,2,3,1]},
    "textures": {"_BrushTex": {"texture": "Art/Brush.png", "offset": [0.5, 0], "scale": [2, 2]},
                 "_Empty": null}
  })",
                                      resolve, "Paint");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "Paint");
  EXPECT_EQ(m->ShaderName(), STAMP);
  EXPECT_EQ(m->GetShader(), Shader::Find(STAMP));
  EXPECT_FLOAT_EQ(m->GetFloat("_BrushScale"), 2.5f);
  EXPECT_EQ(m->GetInt("_UseEraser"), 1);
  EXPECT_EQ(m->GetVector("_BrushPosition"), Vec4(0.25f, 0.75f, 0, 0));
  EXPECT_EQ(m->GetColor("_BrushColor"), Color(1, 0, 0, 1));
  // The file lists matrices column by column: the thirteenth number, 1, lands in row 0 of the last
  // column, where a translation sits.
  EXPECT_FLOAT_EQ(m->GetMatrix("_TRSMatrix")(0, 3), 1);
  EXPECT_FLOAT_EQ(m->GetMatrix("_TRSMatrix")(1, 1), 2);
  EXPECT_EQ(m->GetTexture("_BrushTex"), brush);
  EXPECT_EQ(m->GetTextureOffset("_BrushTex"), Vec2(0.5f, 0));
  EXPECT_EQ(m->GetTextureScale("_BrushTex"), Vec2(2, 2));
  // A null entry still creates the property, with no texture in it, and the resolver is not asked
  // about it, as the list of requests shows.
  EXPECT_TRUE(m->HasProperty("_Empty"));
  EXPECT_EQ(m->GetTexture("_Empty"), nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"Art/Brush.png"});
}

TEST(MaterialTest, MissingTextureIsLoggedAndTheRestLoads) {
  LogCapture log;
  // With an empty resolver no texture can be found. Unlike a null entry, the failed one leaves no
  // property behind, and the float beside it still loads.
  auto m = Material::LoadFromJsonText(R"({"shader": "Sprites/Default", "floats": {"_A": 1},
                                          "textures": {"_MainTex": "Art/Nowhere.png"}})",
                                      {}, "Ground");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->HasProperty("_MainTex"));
  EXPECT_FLOAT_EQ(m->GetFloat("_A"), 1);
  EXPECT_TRUE(log.Contains("Material 'Ground': texture 'Art/Nowhere.png' for _MainTex was not found"));
}

TEST(MaterialTest, MalformedFilesGiveNothing) {
  // Each row breaks one rule: text that is not JSON, a root or section of the wrong kind, a shader
  // name that is absent or not a string, a fraction among the ints, or too few numbers for a
  // vector or matrix.
  const char* bad[] = {
      "not json",
      R"([1])",
      R"({"floats": {}})",
      R"({"shader": 3})",
      R"({"shader": "Sprites/Default", "floats": {"_A": "one"}})",
      R"({"shader": "Sprites/Default", "ints": {"_A": 1.5}})",
      R"({"shader": "Sprites/Default", "vectors": {"_V": [1]}})",
      R"({"shader": "Sprites/Default", "matrices": {"_M": [1, 2, 3]}})",
      R"({"shader": "Sprites/Default", "textures": {"_T": {"offset": "left"}}})",
      R"({"shader": "Sprites/Default", "colors": []})",
  };
  for (const char* text : bad) {
    // A new capture for each row, so a message logged for an earlier row cannot satisfy the check
    // for this one.
    LogCapture log;
    EXPECT_FALSE(Material::LoadFromJsonText(text, {}, "Bad")) << text;
    EXPECT_TRUE(log.Contains("Material 'Bad' could not be read")) << text;
  }
}

TEST(MaterialTest, UnknownShaderIsReportedButKept) {
  LogCapture log;
  auto m = Material::LoadFromJsonText(R"({"shader": "Custom/Later"})", {}, "Late");
  ASSERT_TRUE(m);
  // An unknown shader only leaves this pointer null; the material itself loads, unlike with
  // malformed text.
  EXPECT_EQ(m->GetShader(), nullptr);
  EXPECT_TRUE(log.Contains("no shader named 'Custom/Later' is registered"));
}

TEST(MaterialTest, CopyIsIndependentOfTheOriginal) {
  Material a(SOLID);
  a.SetColor("_Color", Color::White());
  Material b(a);
  b.SetColor("_Color", {1, 0, 0, 1});
  b.SetTextureOffset("_MainTex", {0.5f, 0.5f});
  EXPECT_EQ(a.GetColor("_Color"), Color::White());
  EXPECT_EQ(a.GetTextureOffset("_MainTex"), Vec2(0, 0));
  EXPECT_EQ(b.ShaderName(), SOLID);
}

TEST(MaterialTest, VersionChangesWithEveryWrite) {
  Material m;
  // Versions are compared only for being different, so callers may rely on a change but not on its
  // size.
  uint64_t v0 = m.Version();
  m.SetFloat("_A", 1);
  uint64_t v1 = m.Version();
  m.SetShaderName(SOLID);
  EXPECT_NE(v0, v1);
  EXPECT_NE(v1, m.Version());
}

class PropertyBlockTest : public RenderTest {};

TEST_F(PropertyBlockTest, BlockOverridesTheSharedMaterialForOneRendererOnly) {
  auto shared = std::make_shared<Material>(SOLID);
  shared->SetColor("_Color", {1, 0, 0, 1});
  // White pixels leave the material colour as the only source of colour on screen.
  SpriteRenderer& a = AddSprite("a", UnitSprite(SolidTexture(36, 36, WHITE)), {-2, 0, 0});
  SpriteRenderer& b = AddSprite("b", UnitSprite(SolidTexture(36, 36, WHITE)), {2, 0, 0});
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 1, 0, 1});
  a.SetPropertyBlock(block);
  Draw();
  EXPECT_EQ(AtWorld({-2, 0}), GREEN);
  EXPECT_EQ(AtWorld({2, 0}), RED);
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));

  // The renderer keeps its own copy: changing the caller's block later changes nothing.
  block.SetColor("_Color", {0, 0, 1, 1});
  Draw();
  EXPECT_EQ(AtWorld({-2, 0}), GREEN);
  MaterialPropertyBlock read;
  // Copies the renderer's block into the caller's, which still shows green although the original
  // block was turned blue.
  a.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color(0, 1, 0, 1));
  EXPECT_FALSE(b.HasPropertyBlock());

  // An empty block gives the material back.
  a.SetPropertyBlock(MaterialPropertyBlock{});
  Draw();
  EXPECT_EQ(AtWorld({-2, 0}), RED);
}

TEST_F(PropertyBlockTest, UnknownShaderDrawsAsTheDefaultSprite) {
  SpriteRenderer& r = AddSprite("a", UnitSprite(SolidTexture(36, 36, BLUE)), {});
  // An unregistered name costs the material its shader but not the sprite its picture: the
  // texture's blue still shows, with a logged message.
  r.SetSharedMaterial(std::make_shared<Material>("Nobody/Registered"));
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), BLUE);
  EXPECT_TRUE(log.Contains("'Nobody/Registered', which is not registered"));
}

}  // namespace
