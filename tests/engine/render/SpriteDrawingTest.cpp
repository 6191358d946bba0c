// Rendered pixels of sprites in the headless software renderer: placement, drawing order, flips,
// tints, the camera, texture offsets and window resizes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

class SpriteDrawingTest : public RenderTest {
 protected:
  void TearDown() override {
    SortingLayer::ResetToDefault();
    RenderTest::TearDown();
  }
  // The screen's pixel at the world's origin in a frame drawn now.
  Color32 AtWorldAfterDraw() {
    Draw();
    return AtWorld({0, 0});
  }
};

// Left half red, right half blue; bottom row green so vertical flips show too.
std::shared_ptr<Texture2D> SplitTexture() {
  auto t = std::make_shared<Texture2D>(36, 36);
  // Row 0 is the bottom: the lower half is red then blue, the upper half green then white. Four
  // different quarters let one pixel from each reveal a flip or shift.
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) t->SetPixel32(x, y, y < 18 ? (x < 18 ? RED : BLUE) : (x < 18 ? GREEN : WHITE));
  // Point filtering keeps the borders between the quarters hard, so samples match the constants
  // exactly.
  t->filterMode = FilterMode::Point;
  t->Apply();
  return t;
}

TEST_F(SpriteDrawingTest, SpriteCoversItsPixelsAtItsWorldPosition) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {2, 1, 0});
  Draw();
  // World (2, 1) is screen (320 + 72, 180 + 36); the sprite spans 18 pixels to each side.
  EXPECT_EQ(At(392, 216), RED);
  // The sprite spans x 374 to 410 and y 198 to 234. This pixel and the next lie just inside
  // opposite corners; the black ones lie about two pixels outside each edge.
  EXPECT_EQ(At(375, 199), RED);
  EXPECT_EQ(At(409, 233), RED);
  EXPECT_EQ(At(372, 216), BLACK);
  EXPECT_EQ(At(412, 216), BLACK);
  EXPECT_EQ(At(392, 196), BLACK);
  EXPECT_EQ(At(392, 236), BLACK);
  EXPECT_EQ(At(320, 180), BLACK);
}

TEST_F(SpriteDrawingTest, PivotPixelsPerUnitRotationAndScalePlaceTheSprite) {
  // 72 pixels at 36 per unit: two units wide, pivot at the bottom-left corner.
  auto tex = SolidTexture(72, 36, GREEN);
  auto sprite = Sprite::Create(tex, {0, 0, 72, 36}, {0, 0}, 36, "wide");
  SpriteRenderer& r = AddSprite("wide", sprite, {0, 0, 0});
  Draw();
  EXPECT_EQ(AtWorld({1.9f, 0.9f}), GREEN);
  EXPECT_EQ(AtWorld({-0.1f, 0.5f}), BLACK);
  EXPECT_EQ(AtWorld({2.1f, 0.5f}), BLACK);

  // A quarter turn counter-clockwise about the pivot puts it above and to the left of the origin.
  r.GetTransform().SetEulerAngles({0, 0, 90});
  // Scale acts along the sprite's own x axis before the turn, so the 2-unit width becomes 3 units
  // running upwards. The sprite now covers x from -1 to 0 and y from 0 to 3, which puts 2.9 inside
  // and 3.1 outside.
  r.GetTransform().SetLocalScale({1.5f, 1, 1});
  Draw();
  EXPECT_EQ(AtWorld({-0.5f, 2.9f}), GREEN);
  EXPECT_EQ(AtWorld({-0.9f, 0.1f}), GREEN);
  EXPECT_EQ(AtWorld({0.5f, 0.5f}), BLACK);
  EXPECT_EQ(AtWorld({-0.5f, 3.1f}), BLACK);
}

// One drawing-order rule: how to set up the scene and which colour must win at the centre.
struct OrderCase {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Builds two overlapping sprites at the origin from the red and the blue one.
  std::function<void(std::shared_ptr<Sprite> red, std::shared_ptr<Sprite> blue)> build;
  Color32 top;
};
// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Built on the sprite fixture so that its teardown also clears the layers that some cases define.
class SpriteOrderTest : public SpriteDrawingTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrderTest, DecidesWhichSpriteIsOnTop) {
  GetParam().build(UnitSprite(SolidTexture(36, 36, RED)), UnitSprite(SolidTexture(36, 36, BLUE)));
  Draw();
  // Both sprites cover this pixel, so its colour tells which was drawn last.
  EXPECT_EQ(At(320, 180), GetParam().top);
}

// Makes the parent object only; sprites join the group by being created as its children.
SceneObject& Group(int order) {
  SceneObject& car = SceneObject::Create("car");
  car.AddComponent<SortingGroup>().sortingOrder = order;
  return car;
}

// In many rows the rule under test works against the others, for example a lower order or an
// earlier place in the hierarchy, so the expected colour can come only from that rule.
const OrderCase ORDER_CASES[] = {
    {"HigherOrderOnTop",
     [](auto red, auto blue) {
       AddSprite("red", red, {}, 1);
       AddSprite("blue", blue, {}, 0);
     },
     RED},
    {"EqualOrderLaterInHierarchyOnTop",
     [](auto red, auto blue) {
       // With the orders tied at 3, the object created second is drawn later and covers the first.
       AddSprite("red", red, {}, 3);
       AddSprite("blue", blue, {}, 3);
     },
     BLUE},
    {"ChildAfterParentInHierarchy",
     [](auto red, auto blue) { AddSprite("red", red, {}, 0, &AddSprite("blue", blue, {}).Owner()); }, RED},
    {"FrontSortingLayerBeatsOrder",
     [](auto red, auto blue) {
       // Layers are listed from back to front. Red wins with order -50 against 50, so order counts
       // only between sprites of the same layer.
       SortingLayer::Define({"Back", "Default", "Front"});
       AddSprite("red", red, {}, -50).sortingLayerName = "Front";
       AddSprite("blue", blue, {}, 50);
     },
     RED},
    {"BackSortingLayerUnderDefault",
     [](auto red, auto blue) {
       SortingLayer::Define({"Back", "Default"});
       // Blue names no layer and falls into Default. Red comes later and has order 99, yet its
       // layer keeps it below.
       AddSprite("blue", blue, {}, 0);
       AddSprite("red", red, {}, 99).sortingLayerName = "Back";
     },
     BLUE},
    {"GroupSortsItsChildrenAsOneUnit",
     [](auto red, auto blue) {
       // The group's order 5 beats blue's 3, although the red child itself has a much lower order.
       AddSprite("red", red, {}, -100, &Group(5));
       AddSprite("blue", blue, {}, 3);
     },
     RED},
    {"GroupBelowKeepsHighChildOrderBelow",
     [](auto red, auto blue) {
       // The child's 100 counts only inside its group; against blue the group's 0 is compared with
       // 1.
       AddSprite("red", red, {}, 100, &Group(0));
       AddSprite("blue", blue, {}, 1);
     },
     BLUE},
    {"InsideAGroupChildrenSortByOwnOrder",
     [](auto red, auto blue) {
       // Both sprites share the group, so their own orders decide: 2 beats 1 although red was
       // created first.
       SceneObject& car = Group(0);
       AddSprite("red", red, {}, 2, &car);
       AddSprite("blue", blue, {}, 1, &car);
     },
     RED},
    {"NestedGroupsSortWithinTheirParentGroup",
     [](auto red, auto blue) {
       SceneObject& car = Group(0);
       SceneObject& body = SceneObject::Create("body", &car);
       // Inside the car the body competes as one unit with order 2 against blue's 1. Red's -9
       // matters only among the body's own children.
       body.AddComponent<SortingGroup>().sortingOrder = 2;
       AddSprite("red", red, {}, -9, &body);
       AddSprite("blue", blue, {}, 1, &car);
     },
     RED},
    {"DisabledGroupSortsChildrenFreely",
     [](auto red, auto blue) {
       SceneObject& car = Group(5);
       // With the group on, its 5 would beat blue's 3. Switched off, red's own -100 is compared
       // instead and loses.
       car.GetComponent<SortingGroup>()->SetEnabled(false);
       AddSprite("red", red, {}, -100, &car);
       AddSprite("blue", blue, {}, 3);
     },
     BLUE},
    {"DisabledRendererIsNotDrawn",
     [](auto red, auto blue) {
       AddSprite("red", red, {}, 0);
       // Blue would win with the higher order, so red on top proves that blue was not drawn. The
       // next two cases work the same way.
       AddSprite("blue", blue, {}, 1).SetEnabled(false);
     },
     RED},
    {"InactiveObjectIsNotDrawn",
     [](auto red, auto blue) {
       AddSprite("red", red, {}, 0);
       AddSprite("blue", blue, {}, 1).Owner().SetActive(false);
     },
     RED},
    {"LayerOutsideTheCullingMaskIsNotDrawn",
     [](auto red, auto blue) {
       AddSprite("red", red, {}, 0);
       AddSprite("blue", blue, {}, 1).Owner().layer = 5;
       // This is the object's layer, not its sorting layer. The mask has every bit set except bit
       // 5, so the camera skips blue and still draws red.
       Camera::Main()->cullingMask = ~(1u << 5);
     },
     RED},
};

// Names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteOrderTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The flips to apply and the colours then expected in three quarters of the picture.
struct FlipCase {
  const char* name;
  bool flipX, flipY;
  Color32 bottomLeft, bottomRight, topLeft;
};
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class SpriteFlipTest : public SpriteDrawingTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlipTest, MirrorsThePictureAboutThePivot) {
  SpriteRenderer& r = AddSprite("split", UnitSprite(SplitTexture()), {});
  r.flipX = GetParam().flipX;
  r.flipY = GetParam().flipY;
  Draw();
  // The sample points are the centres of the quarters, 9 pixels from the colour borders, so
  // rounding cannot move them into a neighbour.
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), GetParam().bottomLeft);
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), GetParam().bottomRight);
  EXPECT_EQ(AtWorld({-0.25f, 0.25f}), GetParam().topLeft);
}

// Flipping x swaps left and right, so the bottom left shows blue and the top left white. Flipping
// both is a half turn: the bottom left shows the white of the top right.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlipTest,
                         ::testing::Values(FlipCase{"None", false, false, RED, BLUE, GREEN},
                                           FlipCase{"X", true, false, BLUE, RED, WHITE},
                                           FlipCase{"Y", false, true, GREEN, WHITE, RED},
                                           FlipCase{"Both", true, true, WHITE, GREEN, BLUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDrawingTest, FlipKeepsAnOffCentrePivotInPlace) {
  // Pivot on the left edge: flipping x swings the picture to the other side of the pivot.
  SpriteRenderer& r = AddSprite("edge", UnitSprite(SolidTexture(36, 36, RED), {0, 0.5f}), {});
  Draw();
  EXPECT_EQ(AtWorld({0.5f, 0}), RED);
  EXPECT_EQ(AtWorld({-0.5f, 0}), BLACK);
  // The picture covered x from 0 to 1 and now covers -1 to 0; the pivot itself stays at the
  // origin.
  r.flipX = true;
  Draw();
  EXPECT_EQ(AtWorld({0.5f, 0}), BLACK);
  EXPECT_EQ(AtWorld({-0.5f, 0}), RED);
}

TEST_F(SpriteDrawingTest, ColourTintsAndAlphaBlendsOverTheBackground) {
  SpriteRenderer& r = AddSprite("white", UnitSprite(SolidTexture(36, 36, WHITE)), {});
  r.color = {0, 1, 0, 1};
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), GREEN);
  // Half-transparent white over blue gives 0.5 x 255 + 0.5 x 0, about 128, in red and green. Blue
  // is full in both layers and stays 255. The tolerance absorbs rounding.
  r.color = {1, 1, 1, 0.5f};
  camera->backgroundColor = {0, 0, 1, 1};
  Draw();
  Color32 c = AtWorld({0, 0});
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.g, 128, 2);
  EXPECT_EQ(c.b, 255);
}

TEST_F(SpriteDrawingTest, MaterialColourMultipliesTheTint) {
  SpriteRenderer& r = AddSprite("white", UnitSprite(SolidTexture(36, 36, WHITE)), {});
  auto m = std::make_shared<Material>();
  m->SetColor("_Color", {1, 0, 0, 1});
  r.SetSharedMaterial(m);
  // Colours multiply channel by channel: yellow (1, 1, 0) times the material's red (1, 0, 0)
  // leaves red.
  r.color = {1, 1, 0, 1};
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), RED);
}

TEST_F(SpriteDrawingTest, MovingTheCameraMovesTheScene) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {0, 0, 0});
  // The z of -10 is kept, so only the view shifts sideways and down.
  camera->GetTransform().SetPosition({2, -1, -10});
  Draw();
  // The sprite at the origin now shows 2 units left of and 1 unit above the centre.
  EXPECT_EQ(At(320 - 72, 180 + 36), RED);
  EXPECT_EQ(At(320, 180), BLACK);
  camera->orthographicSize = 2.5f;  // zoomed in twice: 72 pixels per unit
  Draw();
  EXPECT_EQ(At(320 - 144, 180 + 72), RED);
  // At 72 pixels per unit the sprite reaches 36 pixels from its centre, so 30 is inside and 40
  // outside. At the old scale 30 would have been outside as well.
  EXPECT_EQ(At(320 - 144 + 30, 180 + 72), RED);
  EXPECT_EQ(At(320 - 144 + 40, 180 + 72), BLACK);
}

TEST_F(SpriteDrawingTest, MainTexOffsetScrollsTheTextureWithWrapping) {
  auto tex = SplitTexture();
  tex->wrapMode = TextureWrapMode::Repeat;
  SpriteRenderer& r = AddSprite("split", UnitSprite(tex), {});
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), RED);
  // Half a texture to the right: the blue half shows on the left, the red half wraps round to the right.
  r.GetMaterials()[0]->SetTextureOffset("_MainTex", {0.5f, 0});
  // The offset was written straight into the renderer's material, and the next frame picks it up
  // without setting the material again.
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), RED);
  EXPECT_EQ(AtWorld({0.25f, 0.25f}), GREEN);
  // Any whole number of widths on top looks the same.
  r.GetMaterials()[0]->SetTextureOffset("_MainTex", {3.5f, 1});
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), RED);
}

TEST_F(SpriteDrawingTest, MainTexOffsetWithClampedAddressingStretchesTheEdge) {
  auto tex = SplitTexture();
  tex->wrapMode = TextureWrapMode::Clamp;
  SpriteRenderer& r = AddSprite("split", UnitSprite(tex), {});
  r.GetMaterial()->SetTextureOffset("_MainTex", {0.5f, 0});
  Draw();
  // A quarter in from the left, the sample is 0.25 + 0.5 = 0.75, in the blue half. On the right it
  // is 1.25, which clamping holds at the edge, where wrapping would give 0.25 and red.
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), BLUE);  // past the right edge: the last column repeats
}

TEST_F(SpriteDrawingTest, OwnMaterialCopyLeavesTheSharedMaterialAlone) {
  auto shared = std::make_shared<Material>();
  SpriteRenderer& a = AddSprite("a", UnitSprite(SplitTexture()), {-2, 0, 0});
  SpriteRenderer& b = AddSprite("b", UnitSprite(SplitTexture()), {2, 0, 0});
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  // The first GetMaterial() call gives this renderer a copy of its own, so the offset reaches
  // neither the shared material nor sprite b.
  a.GetMaterial()->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vec2(0, 0));
  // After the copy is made, SharedMaterial() returns it too, and no longer the material that was
  // passed in.
  EXPECT_NE(a.SharedMaterial(), shared);
  EXPECT_EQ(a.GetMaterial(), a.GetMaterial());  // made once
  Draw();
  // Both samples lie in the left half of their sprite: the shifted one shows blue, the other its
  // usual red.
  EXPECT_EQ(AtWorld({-2.25f, -0.25f}), BLUE);
  EXPECT_EQ(AtWorld({1.75f, -0.25f}), RED);
}

TEST_F(SpriteDrawingTest, PropertyBlockOffsetAppliesToOneRenderer) {
  SpriteRenderer& a = AddSprite("a", UnitSprite(SplitTexture()), {-2, 0, 0});
  AddSprite("b", UnitSprite(SplitTexture()), {2, 0, 0});
  MaterialPropertyBlock block;
  // The first two numbers are the scale and the last two the offset, so this is the half-width
  // shift without any material being written.
  block.SetVector("_MainTex_ST", {1, 1, 0.5f, 0});
  a.SetPropertyBlock(block);
  Draw();
  EXPECT_EQ(AtWorld({-2.25f, -0.25f}), BLUE);
  EXPECT_EQ(AtWorld({1.75f, -0.25f}), RED);
}

TEST_F(SpriteDrawingTest, ResizingTheWindowKeepsTheHalfHeight) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {2, 1, 0});
  // The height stays 360, so a unit is still 36 pixels; only the centre moves, from x = 320 to
  // 400.
  runtime->GetPlatform().SetScreenSize(800, 360);
  Draw();
  EXPECT_FLOAT_EQ(camera->Aspect(), 800.0f / 360.0f);
  // Twice the half-height of 5, whatever the width.
  EXPECT_FLOAT_EQ(camera->WorldRect().height, 10);
  EXPECT_EQ(At(400 + 72, 180 + 36), RED);
  EXPECT_EQ(At(400 + 72 + 20, 180 + 36), BLACK);
  // Drawing survives the renderer the headless platform rebuilt for the new size.
  runtime->GetPlatform().SetScreenSize(320, 360);
  Draw();
  EXPECT_EQ(At(160 + 72, 180 + 36), RED);
}

TEST_F(SpriteDrawingTest, TexturePixelsReachTheScreenOnlyAfterApply) {
  auto tex = SolidTexture(36, 36, RED);
  AddSprite("red", UnitSprite(tex), {});
  Draw();
  int uploads = runtime->System<RenderSystem>().LastFrameStats().uploads;
  EXPECT_EQ(uploads, 1);
  // These writes change only the texture's own pixels; the picture used for drawing stays red and
  // nothing is uploaded until Apply().
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) tex->SetPixel32(x, y, GREEN);
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), RED);
  EXPECT_EQ(runtime->System<RenderSystem>().LastFrameStats().uploads, 0);
  tex->Apply();
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), GREEN);
  // The count covers the last frame only, so one upload here means that Apply() caused exactly
  // one.
  EXPECT_EQ(runtime->System<RenderSystem>().LastFrameStats().uploads, 1);
}

TEST_F(SpriteDrawingTest, SpritesOffScreenAreNotSent) {
  AddSprite("on", UnitSprite(SolidTexture(36, 36, RED)), {0, 0, 0});
  // The view ends near x = 8.9, so a sprite at 30 is far outside it.
  AddSprite("off", UnitSprite(SolidTexture(36, 36, RED)), {30, 0, 0});
  Draw();
  const RenderStats& s = runtime->System<RenderSystem>().LastFrameStats();
  // Both renderers are counted, but only the visible one becomes a quad.
  EXPECT_EQ(s.renderers, 2);
  EXPECT_EQ(s.quads, 1);
}

TEST_F(SpriteDrawingTest, APictureIsKeptOnceAndWhatDrawingKeptGoesWithIt) {
  // The raster draws an upright picture from the picture's own pixels; a mirrored one is the
  // renderer's to draw, from a copy the renderer keeps.
  struct Case {
    const char* what;
    bool mirrored;
    size_t copy;  // the bytes drawing keeps beside the picture
  };
  const Case cases[] = {{"upright", false, 0}, {"mirrored", true, 36 * 36 * 4}};
  for (const Case& c : cases) {
    auto texture = SolidTexture(36, 36, RED);
    EXPECT_EQ(texture->HeapBytes(), 36u * 36 * 4) << c.what << ": the picture itself is kept once";
    const size_t before = runtime->System<RenderSystem>().KeptPictureBytes();
    SpriteRenderer& r = AddSprite("red", UnitSprite(texture), {});
    r.flipX = c.mirrored;
    texture.reset();
    Draw();
    EXPECT_EQ(AtWorld({0, 0}), RED) << c.what;
    const size_t kept = runtime->System<RenderSystem>().KeptPictureBytes();
    EXPECT_EQ(kept, before + c.copy) << c.what;
    DestroyImmediate(&r.Owner());
    Draw();
    EXPECT_EQ(AtWorld({0, 0}), BLACK) << c.what;
    EXPECT_EQ(runtime->System<RenderSystem>().KeptPictureBytes(), before) << c.what;
  }
}

TEST_F(SpriteDrawingTest, ANewPictureWrittenBeforeItsFirstApplyShowsAsItWasMade) {
  auto tex = std::make_shared<Texture2D>(36, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) tex->SetPixel32(x, y, GREEN);
  // Nothing was copied for the transparent picture it was made as...
  EXPECT_EQ(tex->HeapBytes(), 36u * 36 * 4);
  AddSprite("new", UnitSprite(tex), {});
  // ...yet that is what drawing shows until Apply().
  EXPECT_EQ(AtWorldAfterDraw(), BLACK);
  tex->Apply();
  EXPECT_EQ(AtWorldAfterDraw(), GREEN);
  EXPECT_EQ(tex->HeapBytes(), 36u * 36 * 4);
}

TEST_F(SpriteDrawingTest, PixelsWrittenBeforeApplyStayUnseenWhoeverDraws) {
  // Written for a second version (so the picture keeps its shown pixels apart while writing), drawn
  // by the raster and, mirrored, by the renderer: neither shows the writes before Apply().
  for (bool mirrored : {false, true}) {
    auto tex = SolidTexture(36, 36, RED);
    SpriteRenderer& r = AddSprite("picture", UnitSprite(tex), {});
    r.flipX = mirrored;
    const char* who = mirrored ? "renderer" : "raster";
    auto paint = [&](Color32 c) {
      for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) tex->SetPixel32(x, y, c);
    };
    Color32 shown = AtWorldAfterDraw();
    for (Color32 next : {GREEN, BLUE, WHITE}) {
      paint(next);
      EXPECT_EQ(tex->GetPixel32(5, 5), next) << who << ": reads see the writes at once";
      EXPECT_EQ(AtWorldAfterDraw(), shown) << who;
      tex->Apply();
      // Writes right after Apply(), before anything drew the new version, stay out of it too.
      paint({9, 9, 9, 255});
      EXPECT_EQ(AtWorldAfterDraw(), next) << who;
      shown = next;
    }
    // Written for several versions, it keeps room for its shown pixels; nothing else is kept twice.
    EXPECT_LE(tex->HeapBytes(), 2u * 36 * 36 * 4) << who;
    DestroyImmediate(&r.Owner());
  }
}

// One interaction mode, with or without a mask in the scene, and the colours expected in the
// sticker's left and right units.
struct MaskCase {
  const char* name;
  SpriteMaskInteraction interaction;
  bool withMask;
  Color32 left, right;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class SpriteMaskTest : public SpriteDrawingTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(SpriteMaskTest, MaskedSpriteShowsOnlyWhereTheMaskAllows) {
  // A sticker two units wide; the mask covers the left unit with its opaque half only (the upper half
  // of the mask picture is transparent).
  auto sticker = SolidTexture(72, 36, RED);
  // 72 by 36 pixels at 36 per unit, centred: the sticker covers x from -1 to 1 and y from -0.5 to
  // 0.5.
  SpriteRenderer& r = AddSprite("sticker", Sprite::Create(sticker, {0, 0, 72, 36}, {0.5f, 0.5f}, 36, "sticker"), {});
  r.maskInteraction = GetParam().interaction;
  if (GetParam().withMask) {
    auto shape = std::make_shared<Texture2D>(36, 72);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 36; ++x) shape->SetPixel32(x, y, y < 36 ? WHITE : Color32{});
    SceneObject& body = SceneObject::Create("body");
    // The mask picture is 1 unit wide and 2 high, so here it covers x from -1 to 0 and y from -0.5
    // to 1.5. Its opaque lower half ends at y = 0.5 and matches the sticker's left unit exactly.
    body.GetTransform().SetPosition({-0.5f, 0.5f, 0});
    body.AddComponent<SpriteMask>().sprite = Sprite::Create(shape, {0, 0, 36, 72}, {0.5f, 0.5f}, 36, "body");
  }
  Draw();
  EXPECT_EQ(AtWorld({-0.5f, -0.25f}), GetParam().left);
  EXPECT_EQ(AtWorld({0.5f, -0.25f}), GetParam().right);
}

// With no mask in the scene every point counts as outside: the inside mode hides the whole sticker
// and the outside mode shows all of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMaskTest,
    ::testing::Values(MaskCase{"NoInteraction", SpriteMaskInteraction::None, true, RED, RED},
                      MaskCase{"Inside", SpriteMaskInteraction::VisibleInsideMask, true, RED, BLACK},
                      MaskCase{"Outside", SpriteMaskInteraction::VisibleOutsideMask, true, BLACK, RED},
                      MaskCase{"InsideWithoutMasks", SpriteMaskInteraction::VisibleInsideMask, false, BLACK, BLACK},
                      MaskCase{"OutsideWithoutMasks", SpriteMaskInteraction::VisibleOutsideMask, false, RED, RED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDrawingTest, MaskFollowsTheStickerAsItMoves) {
  auto shape = SolidTexture(36, 36, WHITE);
  SceneObject& body = SceneObject::Create("body");
  body.AddComponent<SpriteMask>().sprite = UnitSprite(shape);
  SpriteRenderer& r = AddSprite("sticker", UnitSprite(SolidTexture(36, 36, GREEN)), {0.5f, 0, 0});
  r.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  Draw();
  // The mask covers x from -0.5 to 0.5 and the sticker 0 to 1, so only 0 to 0.5 shows.
  EXPECT_EQ(AtWorld({0.25f, 0}), GREEN);
  EXPECT_EQ(AtWorld({0.75f, 0}), BLACK);
  // Only the sticker moves, to x from -1 to 0, and the mask stays put. The visible part becomes
  // -0.5 to 0, and 0.25 turns black because the sticker has left it.
  r.GetTransform().SetPosition({-0.5f, 0, 0});
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, 0}), GREEN);
  EXPECT_EQ(AtWorld({-0.75f, 0}), BLACK);
  EXPECT_EQ(AtWorld({0.25f, 0}), BLACK);
}

}  // namespace
