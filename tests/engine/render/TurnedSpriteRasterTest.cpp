// Turned pictures on the software-drawn screen go through the engine raster's affine copy. It does not
// sample exactly as SDL's triangle filler does (which picks the nearest texel whatever the filter, and
// has its own rule for pixels on an edge), so the picture is held to a tolerance against SDL's:
//   - away from the outline (pixel centres more than 1.5 pixels inside or outside it), every channel
//     within the range SDL shows over the pixels up to REACH away, give or take INTERIOR_LIMIT levels:
//     a sample point close to SDL's, whatever the picture's detail. SDL's triangle filler places its
//     texels up to a texel or so from the pixel centres, and bilinear sampling spreads a hard edge of
//     the picture over a texel as drawn, so the reach is 2 pixels and half the scale more;
//   - over the whole screen, the outline included, a PSNR of at least PSNR_FLOOR dB.
// Both the fast loops and the plain fallback are held to it, and to each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::DrawContext;
using engine::Texture2D;
using engine::Vec2;

constexpr int INTERIOR_LIMIT = 10;  // just over one texel step of the test pictures (8 levels)
constexpr int REACH = 2;
constexpr int FAST_AND_PLAIN_LIMIT = 3;
constexpr double PSNR_FLOOR = 30.0;

// A smooth picture: gradients and a slow wave, with (when soft) an alpha falling off towards the rim
// and a fully clear corner.
std::shared_ptr<Texture2D> Smooth(int w, int h, bool soft, engine::FilterMode filter) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto r = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      auto g = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      auto b = static_cast<uint8_t>(128 + 90 * std::sin((x + y) / 12.0));
      uint8_t a = 255;
      if (soft) {
        double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
        a = static_cast<uint8_t>(std::clamp(255.0 - 500 * std::sqrt(dx * dx + dy * dy), 0.0, 255.0));
        if (x < w / 4 && y < h / 4) a = 0;
      }
      t->SetPixel32(x, y, {r, g, b, a});
    }
  t->filterMode = filter;
  t->wrapMode = engine::TextureWrapMode::Clamp;
  t->Apply();
  return t;
}

struct Case {
  const char* name;
  int texW, texH;
  float scaleX, scaleY;
  float degrees;
  bool soft;
  engine::FilterMode filter;
  Color tint;
  bool clipped;
};

class TurnedSpriteRasterTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  static constexpr int W = 640, H = 360;
  static constexpr float CX = 300.3f, CY = 170.6f;

  std::vector<uint8_t> Screen(bool engineRaster, bool plainLoops) {
    runtime->System<engine::RenderSystem>().UseEngineRaster(engineRaster);
    engine::SoftwareRaster::UsePlainLoops(plainLoops);
    runtime->Step();
    engine::SoftwareRaster::UsePlainLoops(false);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(runtime->GetPlatform().ReadPixels(px, w, h));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    return px;
  }
};

TEST_P(TurnedSpriteRasterTest, StaysWithinTheToleranceOfSdl) {
  const Case& c = GetParam();
  auto picture = Smooth(c.texW, c.texH, c.soft, c.filter);
  const float hw = c.texW * c.scaleX / 2, hh = c.texH * c.scaleY / 2;
  const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
  auto corner = [&](float x, float y) { return Vec2{CX + x * cs - y * sn, CY + x * sn + y * cs}; };
  const int reach = REACH + static_cast<int>(std::ceil(std::max(c.scaleX, c.scaleY) / 2));
  int sdlCalls = -1;
  auto& render = runtime->System<engine::RenderSystem>();
  render.AddPass(0, "case", [&](DrawContext& ctx) {
    ctx.FillRect({0, 0, W, H}, {0.9f, 0.85f, 0.7f, 1});
    if (c.clipped) ctx.PushClipRect({CX - 20.5f, CY - 200, 300, 215});
    int before = ctx.DrawCalls();
    ctx.DrawQuad(picture.get(), {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)}, {0, 0, 1, 1},
                 c.tint);
    ctx.Flush();
    sdlCalls = ctx.DrawCalls() - before;
    if (c.clipped) ctx.PopClipRect();
  });
  const std::vector<uint8_t> sdl = Screen(false, false);

  std::vector<uint8_t> fast;
  for (bool plain : {false, true}) {
    const std::vector<uint8_t> ours = Screen(true, plain);
    if (!plain) fast = ours;
    const std::string label = std::string(c.name) + (plain ? " (plain loops)" : "");
    EXPECT_EQ(sdlCalls, 0) << label << ": the turned picture went to SDL";
    ASSERT_EQ(ours.size(), sdl.size());
    double squared = 0;
    int worst = 0, drawn = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // The pixel centre in the picture's own frame (bottom-left origin, as drawn).
        const float px = x + 0.5f - CX, py = (H - y - 0.5f) - CY;
        const float lx = px * cs + py * sn, ly = -px * sn + py * cs;
        const bool onOutline = std::abs(std::abs(lx) - hw) < 1.5f && std::abs(ly) < hh + 1.5f;
        const bool onOutlineY = std::abs(std::abs(ly) - hh) < 1.5f && std::abs(lx) < hw + 1.5f;
        for (int k = 0; k < 4; ++k) {
          const size_t i = (static_cast<size_t>(y) * W + x) * 4 + k;
          const int d = std::abs(int{ours[i]} - int{sdl[i]});
          squared += double(d) * d;
          if (onOutline || onOutlineY) continue;
          int lo = 255, hi = 0;
          for (int ny = std::max(0, y - reach); ny <= std::min(H - 1, y + reach); ++ny)
            for (int nx = std::max(0, x - reach); nx <= std::min(W - 1, x + reach); ++nx) {
              const int v = sdl[(static_cast<size_t>(ny) * W + nx) * 4 + k];
              lo = std::min(lo, v);
              hi = std::max(hi, v);
            }
          int off = std::max(lo - int{ours[i]}, int{ours[i]} - hi);
          worst = std::max(worst, off);
        }
        if (std::abs(lx) < hw && std::abs(ly) < hh && ours[(static_cast<size_t>(y) * W + x) * 4] != 230) ++drawn;
      }
    const double mse = squared / (double(W) * H * 4);
    const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    EXPECT_LE(worst, INTERIOR_LIMIT) << label << ": a pixel away from the outline is off SDL's neighbourhood by "
                                     << worst;
    EXPECT_GE(psnr, PSNR_FLOOR) << label;
    if (getenv("TURNED_FIGURES")) std::printf("%s: off %d, PSNR %.1f dB\n", label.c_str(), worst, psnr);
    EXPECT_GT(drawn, 0) << label << ": nothing of the picture was drawn";
  }
  // From its second frame in the same place the turned picture is kept and only laid over again.
  for (int frame = 0; frame < 2; ++frame)
    EXPECT_TRUE(Screen(true, false) == fast) << c.name << ": the kept picture differs from the one sampled afresh";
  // The fast loops step in fixed point, the fallback in floating point: apart from rounding they weigh
  // the same texels, and pick the other one of two only where a sample point falls on a texel boundary.
  const std::vector<uint8_t> plain = Screen(true, true);
  size_t apart = 0;
  for (size_t i = 0; i < plain.size(); ++i) apart += std::abs(int{plain[i]} - int{fast[i]}) > FAST_AND_PLAIN_LIMIT;
  EXPECT_LE(apart, plain.size() / 2000) << c.name << ": " << apart
                                        << " bytes differ between the fast loops and the fallback";
}

const Color WHITE{1, 1, 1, 1};

const Case CASES[] = {
    {"Nearest30Degrees", 64, 48, 1, 1, 30, false, engine::FilterMode::Point, WHITE, false},
    {"Nearest45DegreesEnlarged", 32, 32, 3, 3, 45, false, engine::FilterMode::Point, WHITE, false},
    {"NearestNearlyUpright", 64, 48, 1, 1, 0.7f, false, engine::FilterMode::Point, WHITE, false},
    {"Nearest90DegreesUnevenScale", 40, 24, 2.5f, 1.5f, 90, false, engine::FilterMode::Point, WHITE, false},
    {"NearestShrunkTurnedBack", 200, 120, 0.5f, 0.6f, -130, false, engine::FilterMode::Point, WHITE, false},
    {"NearestSoftTintedAndFaded", 64, 64, 2, 2, 200, true, engine::FilterMode::Point, {1, 0.6f, 0.3f, 0.7f}, false},
    {"Bilinear15Degrees", 64, 48, 1, 1, 15, false, engine::FilterMode::Bilinear, WHITE, false},
    {"BilinearSoftEnlarged", 48, 48, 4, 4, 300, true, engine::FilterMode::Bilinear, WHITE, false},
    {"BilinearTinted", 100, 60, 1.3f, 1.3f, 72, false, engine::FilterMode::Bilinear, {0.4f, 1, 0.8f, 1}, false},
    {"BilinearShrunk", 256, 256, 0.4f, 0.4f, 10, true, engine::FilterMode::Bilinear, WHITE, false},
    {"ClippedAndPartlyOffScreen", 128, 96, 3, 3, 33, true, engine::FilterMode::Bilinear, WHITE, true},
    {"Tiny", 16, 16, 0.3f, 0.3f, 60, false, engine::FilterMode::Point, WHITE, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TurnedSpriteRasterTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
