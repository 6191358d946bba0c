// Render textures and copies on the processor: plain and shader blits, sampling filters and
// addressing, the temporary pool, clearing the active target, and the buffer-scratch-buffer round
// trip the painter does every stamp.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureSampler.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/TestShaders.h"

using namespace engine;
using namespace render_test;

namespace {

// Every pixel different, alpha included.
void Noise(RenderTexture& t, uint32_t seed = 1) {
  // A linear congruential generator; the unsigned arithmetic wraps modulo 2^32, which is well
  // defined. The sequence depends on the seed alone, so failures repeat, and two textures filled
  // with the same seed and size are identical.
  uint32_t s = seed;
  for (Color32& p : t.MutablePixels()) {
    s = s * 1664525u + 1013904223u;
    p = {static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 8),
         static_cast<uint8_t>(s)};
  }
}

// The sizes are compared first and && stops there if they differ. That order matters: this form of
// std::equal reads as many pixels from b as a has and would run past the end of a smaller b.
bool SamePixels(const Texture& a, const Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

TEST(BlitTest, NewRenderTextureIsTransparentBlackAndClamped) {
  RenderTexture t(5, 3);
  EXPECT_EQ(t.Width(), 5);
  EXPECT_EQ(t.Height(), 3);
  EXPECT_EQ(t.wrapMode, TextureWrapMode::Clamp);
  for (Color32 p : t.Pixels()) EXPECT_EQ(p, Color32(0, 0, 0, 0));
}

TEST(BlitTest, PlainCopyOfTheSameSizeIsExact) {
  RenderTexture src(64, 32), dst(64, 32);
  Noise(src);
  // Taken just before the copy, so the change checked below can come from the Blit alone.
  uint64_t before = dst.Version();
  Graphics::Blit(src, dst);
  EXPECT_TRUE(SamePixels(src, dst));
  EXPECT_NE(dst.Version(), before);  // drawing uploads it again
}

TEST(BlitTest, PlainCopyResamplesWithTheSourceFilter) {
  RenderTexture src(2, 2), dst(4, 4);
  // Pixels are stored row after row: px[0] and px[1] are row 0, px[2] and px[3] are row 1.
  auto px = src.MutablePixels();
  px[0] = {0, 0, 0, 255};
  px[1] = {200, 0, 0, 255};
  px[2] = {0, 200, 0, 255};
  px[3] = {0, 0, 200, 255};
  src.filterMode = FilterMode::Point;
  Graphics::Blit(src, dst);
  // Point filtering: every source pixel becomes an exact 2x2 block.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Row(y)[x], src.Row(y / 2)[x / 2]) << x << "," << y;
  src.filterMode = FilterMode::Bilinear;
  Graphics::Blit(src, dst);
  // Bilinear: a pixel between two source pixels mixes them (clamped at the edge).
  EXPECT_EQ(dst.Row(0)[0], src.Row(0)[0]);
  // Column 1 of 4 has its centre at u = 1.5 / 4 = 0.375, which is 0.375 x 2 - 0.5 = 0.25 of the
  // way from source pixel 0 to pixel 1, so 200 x 0.25 = 50. Column 2 lies at 0.75 and gives 150.
  // Row 0 falls below the first source centre and clamps, so green does not mix in.
  EXPECT_EQ(dst.Row(0)[1].r, 50);
  EXPECT_EQ(dst.Row(0)[2].r, 150);
}

TEST(BlitTest, ShaderBlitWritesWhatTheShaderComputes) {
  Material m(GRADIENT);
  m.SetFloat("_Blue", 0.5f);
  RenderTexture src(1, 1), dst(4, 2);
  Graphics::Blit(src, dst, &m);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      // The coordinates are those of pixel centres, not corners: over four columns u runs 0.125,
      // 0.375, 0.625, 0.875. Going through FromColor gives the expected value the same rounding to
      // bytes as any other colour.
      Color32 expected = Color32::FromColor({(x + 0.5f) / 4, (y + 0.5f) / 2, 0.5f, 1});
      EXPECT_EQ(dst.Row(y)[x], expected) << x << "," << y;
    }
}

TEST(BlitTest, ShaderBlitSeesTheSourceAsMainTex) {
  Material m(MAIN_TEX);
  RenderTexture src(16, 16), dst(16, 16);
  Noise(src);
  // With equal sizes each pixel centre falls on a texel centre, and point filtering returns that
  // texel without any blending arithmetic, so an exact comparison is fair.
  src.filterMode = FilterMode::Point;
  Graphics::Blit(src, dst, &m);
  EXPECT_TRUE(SamePixels(src, dst));
}

TEST(BlitTest, BlitIntoItsOwnSourceReadsTheOldPixels) {
  Material m(MAIN_TEX);
  // On a texture 4 wide an offset of 0.25 is one texel, so each pixel reads its right-hand
  // neighbour.
  m.SetTextureOffset("_MainTex", {0.25f, 0});
  RenderTexture t(4, 1);
  auto px = t.MutablePixels();
  for (int x = 0; x < 4; ++x) px[x] = {static_cast<uint8_t>(x * 10), 0, 0, 255};
  t.filterMode = FilterMode::Point;
  t.wrapMode = TextureWrapMode::Repeat;
  Graphics::Blit(t, t, &m);
  EXPECT_EQ(t.Row(0)[0].r, 10);
  EXPECT_EQ(t.Row(0)[2].r, 30);
  // The telling pixel: it samples u = 0.875 + 0.25 = 1.125, which repeats to 0.125, column 0. That
  // column held 0 before the blit and holds 10 after it, so drawing in place from left to right
  // would give 10 here.
  EXPECT_EQ(t.Row(0)[3].r, 0);
}

TEST(BlitTest, UnknownShaderCopiesAndSaysSo) {
  LogCapture log;
  Material m("No/Such");
  RenderTexture src(8, 8), dst(8, 8);
  Noise(src);
  src.filterMode = FilterMode::Point;
  // A material whose shader is not registered does not leave the target empty: the blit falls back
  // to a plain copy and logs the name it could not find.
  Graphics::Blit(src, dst, &m);
  EXPECT_TRUE(SamePixels(src, dst));
  EXPECT_TRUE(log.Contains("no shader named 'No/Such'"));
}

struct AddressCase {
  const char* name;
  TextureWrapMode mode;
  float u;
  int expectedColumn;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AddressingTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressingTest, CoordinatesOutsideTheTextureFollowTheWrapMode) {
  RenderTexture t(4, 1);
  auto px = t.MutablePixels();
  // Red holds the column number, so the value sampled says directly which column was read.
  for (int x = 0; x < 4; ++x) px[x] = {static_cast<uint8_t>(x), 0, 0, 255};
  t.filterMode = FilterMode::Point;
  t.wrapMode = GetParam().mode;
  TextureSampler s(&t);
  EXPECT_EQ(s.SamplePoint({GetParam().u, 0.5f}).r, GetParam().expectedColumn);
  // The same lookup by the general path, which goes by filterMode and returns a float colour. With
  // point filtering both paths must land on the same column.
  EXPECT_EQ(Color32::FromColor(s.Sample({GetParam().u, 0.5f})).r, GetParam().expectedColumn);
}

// The wrapped u times 4, rounded down, is the column. Repeat keeps the fraction: 1.3 becomes 0.3,
// 1.2, column 1, and -0.1 becomes 0.9, column 3. Mirror folds back: 1.1 becomes 0.9, column 3, and
// 2.1 becomes 0.1, column 0. MirrorOnce reflects about zero and then clamps: -0.1 becomes 0.1,
// column 0, while -3.0 becomes 3.0 and stops at the last column.
INSTANTIATE_TEST_SUITE_P(Cases, AddressingTest,
                         ::testing::Values(AddressCase{"ClampBelow", TextureWrapMode::Clamp, -0.6f, 0},
                                           AddressCase{"ClampAbove", TextureWrapMode::Clamp, 1.7f, 3},
                                           AddressCase{"ClampInside", TextureWrapMode::Clamp, 0.4f, 1},
                                           AddressCase{"RepeatAbove", TextureWrapMode::Repeat, 1.3f, 1},
                                           AddressCase{"RepeatBelow", TextureWrapMode::Repeat, -0.1f, 3},
                                           AddressCase{"RepeatFar", TextureWrapMode::Repeat, 1000.6f, 2},
                                           AddressCase{"MirrorAbove", TextureWrapMode::Mirror, 1.1f, 3},
                                           AddressCase{"MirrorTwice", TextureWrapMode::Mirror, 2.1f, 0},
                                           AddressCase{"MirrorOnceBelow", TextureWrapMode::MirrorOnce, -0.1f, 0},
                                           AddressCase{"MirrorOnceFar", TextureWrapMode::MirrorOnce, -3.0f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SamplingTest, PointKeepsExactPixelsWhereBilinearBlends) {
  RenderTexture t(2, 1);
  auto px = t.MutablePixels();
  px[0] = {0, 0, 0, 255};
  px[1] = {255, 255, 255, 255};
  t.wrapMode = TextureWrapMode::Clamp;
  // Texel centres read exactly with either filter.
  for (FilterMode f : {FilterMode::Point, FilterMode::Bilinear}) {
    t.filterMode = f;
    // Built after the filter is set, so the result holds whether a sampler looks at the texture's
    // settings at construction or at each sample.
    TextureSampler s(&t);
    EXPECT_EQ(Color32::FromColor(s.Sample({0.25f, 0.5f})), px[0]);
    EXPECT_EQ(Color32::FromColor(s.Sample({0.75f, 0.5f})), px[1]);
  }
  // Between the centres: point picks one side, bilinear mixes.
  t.filterMode = FilterMode::Point;
  // 0.45 x 2 = 0.9 is still inside column 0, and 0.55 x 2 = 1.1 is inside column 1, though the two
  // points are close together.
  EXPECT_EQ(Color32::FromColor(TextureSampler(&t).Sample({0.45f, 0.5f})), px[0]);
  EXPECT_EQ(Color32::FromColor(TextureSampler(&t).Sample({0.55f, 0.5f})), px[1]);
  t.filterMode = FilterMode::Bilinear;
  // Exactly halfway between the centres: half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(Color32::FromColor(TextureSampler(&t).Sample({0.5f, 0.5f})).r, 128);
}

TEST(SamplingTest, MissingTextureReadsTransparentBlack) {
  // A sampler on no texture can still be used; Valid() tells the difference and samples read as
  // zero in all four channels.
  TextureSampler s(nullptr);
  EXPECT_FALSE(s.Valid());
  EXPECT_EQ(Color32::FromColor(s.Sample({0.5f, 0.5f})), Color32(0, 0, 0, 0));
}

TEST(TemporaryTextureTest, PoolHandsBackReleasedTexturesOfTheSameDescription) {
  // The pool is static and shared by the whole test program, so textures left by other tests would
  // upset the count and the address checks.
  RenderTexture::ResetTemporaries();
  std::shared_ptr<RenderTexture> a = RenderTexture::GetTemporary(64, 32);
  a->filterMode = FilterMode::Point;
  RenderTexture* first = a.get();
  RenderTexture::ReleaseTemporary(a);
  // The second release must not add another entry, or two later callers would be handed the same
  // texture.
  RenderTexture::ReleaseTemporary(a);  // twice is once
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 1u);
  // Gives up the test's own reference. The raw pointer is kept just to compare addresses.
  a.reset();

  // Same number of pixels but width and height swapped, so it must not match the free one. The
  // third argument below is part of the description as well.
  std::shared_ptr<RenderTexture> other = RenderTexture::GetTemporary(32, 64);
  EXPECT_NE(other.get(), first);
  std::shared_ptr<RenderTexture> deeper = RenderTexture::GetTemporary(64, 32, 24);
  EXPECT_NE(deeper.get(), first);
  std::shared_ptr<RenderTexture> again = RenderTexture::GetTemporary(64, 32);
  EXPECT_EQ(again.get(), first);
  // The first user had set Point. Whoever takes a texture from the pool must set the filter again,
  // as the stamp further down does.
  EXPECT_EQ(again->filterMode, FilterMode::Bilinear);  // reset for the new user
  // Taken and not given back: the next one is new.
  std::shared_ptr<RenderTexture> second = RenderTexture::GetTemporary(64, 32);
  EXPECT_NE(second.get(), first);

  // A texture that is not temporary never enters the pool.
  auto own = std::make_shared<RenderTexture>(64, 32);
  RenderTexture::ReleaseTemporary(own);
  // The one pooled texture is in use as "again", and the texture made directly was refused, so
  // nothing is free.
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 0u);
  RenderTexture::ResetTemporaries();
}

TEST(TemporaryTextureTest, UnusedPoolTexturesAreFreedAfterAWhile) {
  RenderTexture::ResetTemporaries();
  std::weak_ptr<RenderTexture> watch;
  {
    // The pointer lives in its own block so that after the closing brace the pool is the sole
    // owner; watch sees the texture without keeping it alive.
    auto t = RenderTexture::GetTemporary(16, 16);
    watch = t;
    RenderTexture::ReleaseTemporary(t);
  }
  // Pins the boundary: after exactly POOL_FRAMES rounds the texture is still there, and one more
  // round frees it.
  for (int i = 0; i < RenderTexture::POOL_FRAMES; ++i) RenderTexture::AgeTemporaries();
  EXPECT_FALSE(watch.expired());
  RenderTexture::AgeTemporaries();
  EXPECT_TRUE(watch.expired());
}

TEST(ActiveTargetTest, ClearRenderTargetFillsTheActiveTextureOnly) {
  auto a = std::make_shared<RenderTexture>(4, 4);
  auto b = std::make_shared<RenderTexture>(4, 4);
  Noise(*a);
  Noise(*b);
  // The active target is global state, so it is saved here and put back, and the test also checks
  // that clearing did not change it.
  std::shared_ptr<RenderTexture> previous = RenderTexture::Active();
  RenderTexture::SetActive(a);
  Graphics::ClearRenderTarget(true, true, Color::Clear());
  RenderTexture::SetActive(previous);
  for (Color32 p : a->Pixels()) EXPECT_EQ(p, Color32(0, 0, 0, 0));
  // Both textures got the same noise, so b's first pixel would be zero too if the clear had
  // reached it.
  EXPECT_NE(b->Pixels()[0], Color32(0, 0, 0, 0));
  EXPECT_EQ(RenderTexture::Active(), previous);

  LogCapture log;
  // Without an active target the clear has nothing to write to and logs that instead.
  RenderTexture::SetActive(nullptr);
  Graphics::ClearRenderTarget(true, true, Color::White());
  EXPECT_TRUE(log.Contains("no render texture is active"));
}

TEST(ActiveTargetTest, ReadPixelsCopiesARectangleOfTheActiveTarget) {
  auto rt = std::make_shared<RenderTexture>(8, 8);
  Noise(*rt);
  Texture2D t(8, 8);
  RenderTexture::SetActive(rt);
  // The rectangle is x 2, y 1, 3 wide, 2 high, and lands at (0, 5). Source (2, 1) goes to (0, 5)
  // and the opposite corner (4, 2) goes to (2, 6). Rows are indexed by y, so that corner is
  // Row(2)[4].
  t.ReadPixels({2, 1, 3, 2}, 0, 5);
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(t.GetPixel32(0, 5), rt->Row(1)[2]);
  EXPECT_EQ(t.GetPixel32(2, 6), rt->Row(2)[4]);
  EXPECT_EQ(t.GetPixel32(3, 5), Color32());  // outside the rectangle
  EXPECT_EQ(t.GetPixel32(0, 4), Color32());

  // The whole target, as a save does.
  RenderTexture::SetActive(rt);
  t.ReadPixels({0, 0, 8, 8}, 0, 0);
  RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(SamePixels(t, *rt));
}

TEST(CopyTextureTest, CopiesWholeTexturesAndOnlyTheOverlapOfDifferentSizes) {
  RenderTexture src(4, 4), same(4, 4), small(2, 3);
  Noise(src);
  Graphics::CopyTexture(src, same);
  EXPECT_TRUE(SamePixels(src, same));
  LogCapture log;
  // The overlap of 4x4 and 2x3 is the whole small texture. Both its first pixel and its last,
  // column 1 of row 2, are checked, so a copy that used the wrong row length would show.
  Graphics::CopyTexture(src, small);
  EXPECT_TRUE(log.Contains("sizes differ"));
  EXPECT_EQ(small.Row(2)[1], src.Row(2)[1]);
  EXPECT_EQ(small.Row(0)[0], src.Row(0)[0]);

  Texture2D picture(4, 4);
  Graphics::CopyTexture(src, picture);
  EXPECT_TRUE(SamePixels(src, picture));
}

// The painter's stamp: buffer -> scratch through the paint material, scratch -> buffer unchanged,
// scratch back to the pool. Point filtering keeps every earlier stamp exact across the copies.
TEST(PaintRoundTripTest, StampsAccumulateExactlyThroughScratchCopies) {
  RenderTexture::ResetTemporaries();
  auto buffer = std::make_shared<RenderTexture>(32, 16);
  buffer->filterMode = FilterMode::Point;
  Material paint(STAMP);
  // The material reads the buffer as an input, which is why the stamp draws to a scratch texture
  // and copies back afterwards.
  paint.SetTexture("_BufferTex", buffer);
  paint.SetColor("_BrushColor", {1, 0.5f, 0, 1});
  auto stamp = [&](Vec2 at, bool erase = false) {
    paint.SetVector("_BrushPosition", {at.x, at.y, 0, 0});
    paint.SetFloat("_UseEraser", erase ? 1.0f : 0.0f);
    auto scratch = RenderTexture::GetTemporary(buffer->Width(), buffer->Height());
    // Needed for each stamp, since the pool hands textures out with Bilinear set.
    scratch->filterMode = FilterMode::Point;
    scratch->wrapMode = TextureWrapMode::Clamp;
    RenderTexture::SetActive(scratch);
    Graphics::ClearRenderTarget(true, true, Color::Clear());
    // Done before the blits, which name their target themselves, so the scratch is not left active
    // when it goes back to the pool.
    RenderTexture::SetActive(nullptr);
    Graphics::Blit(*buffer, *scratch, &paint);
    // No material here, so this is a plain copy of equal size; the next stamp then finds the
    // earlier ones in the buffer.
    Graphics::Blit(*scratch, *buffer);
    RenderTexture::ReleaseTemporary(scratch);
  };
  const Color32 ink = Color32::FromColor({1, 0.5f, 0, 1});
  stamp({0.1f, 0.1f});
  stamp({0.9f, 0.6f});
  stamp({1.5f, 0.5f});  // off the buffer: nothing changes
  int painted = 0;
  // The comparison yields 0 or 1, so the sum counts the pixels that have exactly the ink colour.
  for (Color32 p : buffer->Pixels()) painted += p == ink;
  // Each stamp covers one pixel. On 32x16, (0.1, 0.1) is 3.2 and 1.6, column 3 of row 1; (0.9,
  // 0.6) is 28.8 and 9.6, column 28 of row 9.
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(buffer->Row(1)[3], ink);
  EXPECT_EQ(buffer->Row(9)[28], ink);
  // Erasing at the first spot must clear that pixel and leave the second stamp as it was.
  stamp({0.1f, 0.1f}, true);
  EXPECT_EQ(buffer->Row(1)[3], Color32());
  EXPECT_EQ(buffer->Row(9)[28], ink);
  // One scratch texture served every stamp.
  EXPECT_EQ(RenderTexture::FreeTemporaryCount(), 1u);
  RenderTexture::ResetTemporaries();
}

TEST(RenderTextureTest, DescriptionFromContent) {
  auto rt = RenderTexture::LoadFromJson(
      nlohmann::json::parse(R"({"width": 256, "height": 128, "filterMode": "Point", "wrapMode": "Repeat"})"), "pic");
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->Width(), 256);
  EXPECT_EQ(rt->Height(), 128);
  EXPECT_EQ(rt->filterMode, FilterMode::Point);
  EXPECT_EQ(rt->wrapMode, TextureWrapMode::Repeat);
  EXPECT_EQ(rt->name, "pic");

  LogCapture log;
  // In order: a zero width, a missing height, a width over the limit, an unknown filter name, and
  // an array where an object is expected. All are valid JSON, so the refusal comes from
  // LoadFromJson and not from the parser; it returns nothing and logs the texture's name.
  for (const char* bad : {R"({"width": 0, "height": 10})", R"({"width": 10})", R"({"width": 9000, "height": 10})",
                          R"({"width": 10, "height": 10, "filterMode": "Fuzzy"})", R"([1, 2])"})
    EXPECT_FALSE(RenderTexture::LoadFromJson(nlohmann::json::parse(bad), "bad")) << bad;
  EXPECT_TRUE(log.Contains("Render texture 'bad'"));
}

}  // namespace
