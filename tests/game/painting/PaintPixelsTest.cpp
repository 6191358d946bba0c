// The pixel maths of the paint and painted-sprite shaders on small buffers.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "game/painting/PaintPixels.h"

namespace {

using game::PaintPixels;
using Pixel = std::array<uint8_t, 4>;

// Runs the stamping and composing routines on buffers of a few pixels and compares the result with
// values worked out by hand. Picture owns the RGBA bytes, top row first, and hands them out as
// views that borrow its storage. Changed and Block turn the touched and the expected pixels into
// sets, so a pixel too many fails as surely as one too few. Positions run from 0 to 1 with y
// upwards while rows count downwards: a stamp at y = 0 lands in the last rows.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h, Pixel fill = {0, 0, 0, 0}) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (int i = 0; i < w * h; ++i) std::copy(fill.begin(), fill.end(), rgba.begin() + i * 4);
  }
  PaintPixels::View View() { return {rgba.data(), width, height, width * 4}; }
  PaintPixels::ConstView Const() const { return {rgba.data(), width, height, width * 4}; }
  Pixel At(int x, int row) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  void Set(int x, int row, Pixel p) { std::copy(p.begin(), p.end(), rgba.begin() + (row * width + x) * 4); }
};

constexpr Pixel CLEAR{0, 0, 0, 0}, WHITE{255, 255, 255, 255}, RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255};

// Stores the reciprocal of the brush scale, because the matrix leads from the buffer to the brush:
// scale 0.25 gives a factor of 4 and a stamp 4 pixels high in a buffer of 16. The scale must not
// be zero; the rotation is in degrees.
PaintPixels::Stamp MakeStamp(engine::Vec2 at, float scale, float rotation = 0) {
  PaintPixels::Stamp s;
  s.position = at;
  s.trs = engine::Mat4::TRS({}, engine::Quat::AngleAxis(rotation, {0, 0, 1}), engine::Vec3(1, 1, 1) / scale);
  return s;
}

// Pixels (column, row from the top) that differ from the fill.
std::set<std::pair<int, int>> Changed(const Picture& p, Pixel fill) {
  std::set<std::pair<int, int>> out;
  for (int row = 0; row < p.height; ++row)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, row) != fill) out.insert({x, row});
  return out;
}

// The end column and row are left out: Block(6, 6, 10, 10) holds the 16 pixels from 6 to 9 each
// way.
std::set<std::pair<int, int>> Block(int x0, int row0, int x1, int row1) {
  std::set<std::pair<int, int>> out;
  for (int row = row0; row < row1; ++row)
    for (int x = x0; x < x1; ++x) out.insert({x, row});
  return out;
}

TEST(PaintPixelsTest, StampCoversTheBrushFootprintAndNothingElse) {
  struct Case {
    const char* name;
    int width, height;
    engine::Vec2 at;
    float scale;
    std::set<std::pair<int, int>> expected;
  };
  // A stamp is centred on its position and clipped: at (0, 0) with scale 0.25 it spans columns -2
  // to 2 and rows 14 to 18, of which columns 0 and 1 and rows 14 and 15 remain. A centre off the
  // buffer drops the whole stamp: at y = -0.05 and scale 0.5 the middle lies at row 16.8 and the
  // square would reach up to row 13, yet nothing may change.
  const Case cases[] = {
      {"centre", 16, 16, {0.5f, 0.5f}, 0.25f, Block(6, 6, 10, 10)},
      {"bottom-left corner is cut by the edges", 16, 16, {0, 0}, 0.25f, Block(0, 14, 2, 16)},
      {"top-right corner", 16, 16, {1, 1}, 0.25f, Block(14, 0, 16, 2)},
      {"larger brush scale, larger stamp", 16, 16, {0.5f, 0.5f}, 0.5f, Block(4, 4, 12, 12)},
      {"wide buffer keeps the stamp square", 32, 16, {0.5f, 0.5f}, 0.25f, Block(14, 6, 18, 10)},
      {"outside on the right", 16, 16, {1.2f, 0.5f}, 0.25f, {}},
      {"outside below, footprint would reach in", 16, 16, {0.5f, -0.05f}, 0.5f, {}},
  };
  Picture brush(4, 4, WHITE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture buffer(c.width, c.height);
    PaintPixels::ApplyStamp(buffer.View(), brush.Const(), MakeStamp(c.at, c.scale));
    EXPECT_EQ(Changed(buffer, CLEAR), c.expected);
    for (auto [x, row] : c.expected) EXPECT_EQ(buffer.At(x, row), WHITE);
  }
}

TEST(PaintPixelsTest, RotationTurnsTheBrushTexture) {
  // Left half red, right half blue: unturned the stamp is red left of the centre; turned a quarter
  // the halves lie above and below.
  Picture brush(2, 1);
  brush.Set(0, 0, RED);
  brush.Set(1, 0, BLUE);
  Picture straight(16, 16), turned(16, 16);
  PaintPixels::ApplyStamp(straight.View(), brush.Const(), MakeStamp({0.5f, 0.5f}, 0.25f));
  PaintPixels::ApplyStamp(turned.View(), brush.Const(), MakeStamp({0.5f, 0.5f}, 0.25f, 90));
  for (int row = 6; row < 10; ++row) {
    EXPECT_EQ(straight.At(6, row), RED);
    EXPECT_EQ(straight.At(9, row), BLUE);
  }
  // The matrix turns the offset in the buffer, not the picture: a point above the centre, (0, 1),
  // turned by 90 degrees becomes (-1, 0), which is the red left half of the brush. So red shows at
  // the top.
  for (int x = 6; x < 10; ++x) {
    EXPECT_EQ(turned.At(x, 6), RED);
    EXPECT_EQ(turned.At(x, 9), BLUE);
  }
  EXPECT_EQ(Changed(turned, CLEAR), Block(6, 6, 10, 10));
}

TEST(PaintPixelsTest, RotatedFootprintStaysInsideItsBoundingArea) {
  PaintPixels::Stamp s = MakeStamp({0.5f, 0.5f}, 0.25f, 45);
  PaintPixels::Area area = PaintPixels::Footprint(32, 32, s);
  Picture buffer(32, 32);
  PaintPixels::ApplyStamp(buffer.View(), Picture(8, 8, WHITE).Const(), s);
  auto changed = Changed(buffer, CLEAR);
  // An empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(changed.empty());
  for (auto [x, row] : changed) {
    EXPECT_TRUE(x >= area.x0 && x < area.x1 && row >= area.y0 && row < area.y1) << x << "," << row;
  }
  // A diamond: the corners of the bounding square are left alone.
  EXPECT_EQ(buffer.At(area.x0, area.y0), CLEAR);
  EXPECT_EQ(buffer.At(16, 16), WHITE);
}

TEST(PaintPixelsTest, SingularMatrixStampsNothing) {
  PaintPixels::Stamp s = MakeStamp({0.5f, 0.5f}, 0.25f);
  // A scale of zero gives a matrix without an inverse, so no area of the buffer belongs to the
  // brush and the footprint must be empty too.
  s.trs = engine::Mat4::TRS({}, {}, {0, 0, 0});
  Picture buffer(8, 8);
  PaintPixels::ApplyStamp(buffer.View(), Picture(2, 2, WHITE).Const(), s);
  EXPECT_TRUE(Changed(buffer, CLEAR).empty());
  EXPECT_TRUE(PaintPixels::Footprint(8, 8, s).Empty());
}

TEST(PaintPixelsTest, TintOpacityAndEraserWeighTheStamp) {
  struct Case {
    const char* name;
    Pixel under;
    engine::Color color;
    float opacity;
    bool eraser;
    Pixel expected;
  };
  // Colour is not multiplied by alpha: half-opaque red on clear stays 255 and only alpha becomes
  // 128. Over opaque blue the halves go into the colour bytes, 128 red and 127 blue, and alpha
  // stays 255. The half eraser lowers alpha alone, but a full one must clear the colour as well.
  const Case cases[] = {
      {"tint on clear", CLEAR, {0, 1, 0, 1}, 1, false, {0, 255, 0, 255}},
      {"half opacity on clear keeps the colour", CLEAR, {1, 0, 0, 1}, 0.5f, false, {255, 0, 0, 128}},
      {"half opacity over blue mixes", BLUE, {1, 0, 0, 1}, 0.5f, false, {128, 0, 127, 255}},
      {"colour alpha weighs like opacity", BLUE, {1, 0, 0, 0.5f}, 1, false, {128, 0, 127, 255}},
      {"zero opacity changes nothing", BLUE, {1, 0, 0, 1}, 0, false, BLUE},
      {"pressure above one counts as one", BLUE, {1, 0, 0, 1}, 3, false, RED},
      {"eraser removes paint to transparent black", RED, {1, 1, 1, 1}, 1, true, CLEAR},
      {"half eraser halves the paint", RED, {1, 1, 1, 1}, 0.5f, true, {255, 0, 0, 127}},
      {"eraser on clear stays clear", CLEAR, {1, 1, 1, 1}, 1, true, CLEAR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture buffer(8, 8, c.under);
    PaintPixels::Stamp s = MakeStamp({0.5f, 0.5f}, 0.5f);
    s.color = c.color;
    s.opacity = c.opacity;
    s.eraser = c.eraser;
    PaintPixels::ApplyStamp(buffer.View(), Picture(2, 2, WHITE).Const(), s);
    // At scale 0.5 the stamp covers columns and rows 2 to 5, so (4, 4) lies inside it and (0, 0)
    // outside.
    EXPECT_EQ(buffer.At(4, 4), c.expected);
    EXPECT_EQ(buffer.At(0, 0), c.under);
  }
}

TEST(PaintPixelsTest, TransparentBrushTexelsLeaveTheBufferAlone) {
  Picture brush(2, 1);
  brush.Set(0, 0, WHITE);  // right texel stays transparent
  Picture buffer(8, 8, BLUE);
  PaintPixels::ApplyStamp(buffer.View(), brush.Const(), MakeStamp({0.5f, 0.5f}, 0.5f));
  EXPECT_EQ(Changed(buffer, BLUE), Block(2, 2, 4, 6));
}

TEST(PaintPixelsTest, CopyAndStampLeavesTheSourceUnchanged) {
  // The target starts red so that a missed copy shows: outside the stamp it must have turned blue.
  Picture src(8, 8, BLUE), dst(8, 8, RED);
  PaintPixels::CopyAndStamp(src.Const(), dst.View(), Picture(2, 2, WHITE).Const(), MakeStamp({0.5f, 0.5f}, 0.5f));
  EXPECT_TRUE(Changed(src, BLUE).empty());
  EXPECT_EQ(Changed(dst, BLUE), Block(2, 2, 6, 6));
}

TEST(PaintPixelsTest, BottomUpRowsAreAddressedThroughANegativeStride) {
  Picture storage(8, 8);
  // Row 0 of the storage is the bottom of the picture.
  PaintPixels::View bottomUp{storage.rgba.data() + 7 * 8 * 4, 8, 8, -8 * 4};
  PaintPixels::ApplyStamp(bottomUp, Picture(2, 2, WHITE).Const(), MakeStamp({0, 0}, 0.25f));
  // View row 0 is storage row 7 and each further row lies 32 bytes back, so the bottom row of the
  // view is storage row 0. The stamp is 2 pixels wide and centred on the corner, which leaves one
  // pixel inside.
  EXPECT_EQ(Changed(storage, CLEAR), Block(0, 0, 1, 1));
}

TEST(PaintPixelsTest, ComposeLaysPaintOnTheSpriteAndTheBorderOverBoth) {
  Picture base(4, 4, WHITE), overlay(4, 4), border(4, 4), out(4, 4);
  base.Set(3, 3, CLEAR);  // a hole in the sprite
  overlay.Set(0, 0, RED);
  overlay.Set(1, 0, {0, 0, 255, 128});
  overlay.Set(3, 3, RED);  // paint over the hole must not show
  border.Set(0, 0, {0, 0, 0, 255});
  border.Set(2, 2, {0, 0, 0, 255});

  PaintPixels::Layers layers{base.Const(), overlay.Const(), border.Const(), 1, 1, 0};
  PaintPixels::Compose(out.View(), layers);
  EXPECT_EQ(out.At(0, 0), RED);
  // Blue of alpha 128 over white leaves 255 * 127 / 255 = 127 of red and green.
  EXPECT_EQ(out.At(1, 0), (Pixel{127, 127, 255, 255}));
  EXPECT_EQ(out.At(3, 3), CLEAR);
  EXPECT_EQ(out.At(2, 2), WHITE);  // border off

  layers.borderOpacity = 1;
  PaintPixels::Compose(out.View(), layers);
  EXPECT_EQ(out.At(0, 0), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(out.At(2, 2), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(out.At(1, 1), WHITE);

  layers.overlayOpacity = 0;
  layers.borderOpacity = 0;
  // The border left (0, 0) black in the pass before; white returns only if Compose writes the
  // output afresh instead of adding to it.
  PaintPixels::Compose(out.View(), layers);
  EXPECT_EQ(out.At(0, 0), WHITE);
}

TEST(PaintPixelsTest, ComposeSamplesLayersOfOtherSizes) {
  Picture base(8, 8, WHITE), overlay(2, 2), out(8, 8);
  overlay.Set(1, 1, RED);  // bottom-right quarter
  // Texel (1, 1) of the 2 x 2 overlay stretches over columns and rows 4 to 7 with a hard edge;
  // blending between texels would tint pixels outside that block.
  PaintPixels::Compose(out.View(), {base.Const(), overlay.Const(), {}, 1, 1, 0});
  EXPECT_EQ(Changed(out, WHITE), Block(4, 4, 8, 8));
}

}  // namespace
