// The engine's own raster on the software-drawn screen shows the same picture as SDL's software
// renderer: every case is drawn over the same noisy backdrop once each way and the screens compared.
// They match byte for byte, stretched copies included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DrawContext;
using engine::Rect;
using engine::Texture2D;

// A picture of pseudo-random texels; alphaFloor keeps it opaque (255) or lets alpha vary.
std::shared_ptr<Texture2D> Noise(int w, int h, uint32_t seed, int alphaFloor, engine::FilterMode filter) {
  auto t = std::make_shared<Texture2D>(w, h);
  // A fixed seed gives the same picture on every run, so a mismatch can be reproduced.
  uint32_t s = seed;
  auto next = [&s] {
    // The unsigned product wraps modulo 2^32 by definition. The top byte is taken because the low
    // bits of such a generator repeat after short periods.
    s = s * 1664525u + 1013904223u;
    return static_cast<uint8_t>(s >> 24);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The declarators are evaluated left to right, so the channel order is fixed. Alpha is drawn
      // even when it goes unused, which keeps the colours of a seed independent of alphaFloor.
      uint8_t r = next(), g = next(), b = next(), a = next();
      // Fully transparent and fully opaque texels both take special paths: have plenty of each.
      if (alphaFloor < 255) a = a < 40 ? 0 : a > 215 ? 255 : a;
      // alphaFloor is only compared with 255, so 0 and 254 give the same picture. Below 255, an
      // alpha of 30 has become 0, 220 has become 255 and 100 is kept; 40 of the 256 values go to
      // each extreme.
      t->SetPixel32(x, y, {r, g, b, alphaFloor >= 255 ? uint8_t{255} : a});
    }
  t->filterMode = filter;
  t->wrapMode = engine::TextureWrapMode::Clamp;
  t->Apply();
  return t;
}

// The textures are passed as non-const so that a case can change their filter. The function runs
// again for each frame and must draw the same picture each time.
struct Case {
  const char* name;
  std::function<void(DrawContext&, Texture2D& opaque, Texture2D& alpha)> draw;
};

class EngineRasterTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The backdrop is made to this size, and the cases write 640 and 360 out as literals, so a
  // change here has to be carried into them.
  static constexpr int W = 640, H = 360;

  // frames > 1 draws the same picture again, so stretched copies come from those kept.
  std::vector<uint8_t> Screen(bool engineRaster, bool plainLoops = false, int frames = 1) {
    auto& render = runtime->System<engine::RenderSystem>();
    render.UseEngineRaster(engineRaster);
    engine::SoftwareRaster::UsePlainLoops(plainLoops);
    for (int i = 0; i < frames; ++i) runtime->Step();
    // The switch is static and would otherwise leave later tests on the plain loops. The engine
    // raster choice needs no reset, as each call sets it anew.
    engine::SoftwareRaster::UsePlainLoops(false);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT.
    EXPECT_TRUE(runtime->GetPlatform().ReadPixels(px, w, h));
    return px;
  }
};

TEST_P(EngineRasterTest, ShowsWhatSdlShows) {
  auto backdrop = Noise(W, H, 7, 0, engine::FilterMode::Point);
  auto opaque = Noise(64, 48, 11, 255, engine::FilterMode::Point);
  auto alpha = Noise(64, 48, 13, 0, engine::FilterMode::Point);
  auto& render = runtime->System<engine::RenderSystem>();
  const Case& c = GetParam();
  // The pass stays registered and holds the textures by reference, so a frame stepped after this
  // body returns would read dead locals.
  render.AddPass(0, "case", [&](DrawContext& ctx) {
    // A backdrop with every kind of pixel under the case (its own alpha included).
    ctx.DrawTexture(*backdrop, {0, 0, W, H});
    c.draw(ctx, *opaque, *alpha);
  });
  std::vector<uint8_t> sdl = Screen(false);
  // The vector loops and the plain fallback, stretching afresh and from kept stretches.
  for (bool plain : {false, true})
    for (int frames : {1, 3}) {
      std::vector<uint8_t> ours = Screen(true, plain, frames);
      // Fatal, because the loop below indexes both pictures by the size of the first.
      ASSERT_EQ(sdl.size(), ours.size());
      // Counting the differences keeps a failure message to one number instead of two whole
      // screens of bytes.
      size_t differing = 0;
      for (size_t i = 0; i < sdl.size(); ++i)
        if (sdl[i] != ours[i]) ++differing;
      EXPECT_EQ(differing, 0u) << c.name << (plain ? " (plain loops)" : "") << " after " << frames
                               << " frames: " << differing << " bytes differ";
    }
}

// Steps one frame drawn by SDL and the same frame drawn by the raster, and compares the two screens.
::testing::AssertionResult FrameMatchesSdl(engine::Runtime& runtime) {
  auto& render = runtime.System<engine::RenderSystem>();
  std::vector<uint8_t> screens[2];
  for (bool raster : {false, true}) {
    render.UseEngineRaster(raster);
    runtime.Step();
    int w = 0, h = 0;
    if (!runtime.GetPlatform().ReadPixels(screens[raster], w, h)) return ::testing::AssertionFailure() << "unreadable";
  }
  if (screens[0] != screens[1]) return ::testing::AssertionFailure() << "differs from SDL's";
  return ::testing::AssertionSuccess();
}

// Stretched pictures scrolling out past each edge of the screen, or in from beyond it, a few pixels a
// frame, as the sky and the hills of a course do while the camera follows the car: SDL stretches such a
// picture whole before it copies the part on the screen, so the raster keeps the stretch and only lays
// it over again, stretching no pixel of it twice.
struct Scroll {
  const char* name;
  engine::Vec2 from;  // where it is before the first frame, each time just inside the screen
  float dx, dy;       // pixels a frame
  engine::FilterMode filter;
  Color tint;
  bool alpha;
  bool entering = false;  // coming in from beyond the edge rather than going out
};

class ScrollPastTheEdgeTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Scroll> {};

TEST_P(ScrollPastTheEdgeTest, ShowsWhatSdlShowsAndStretchesOnce) {
  const Scroll& c = GetParam();
  auto picture = Noise(64, 48, 21, c.alpha ? 0 : 255, c.filter);
  auto& render = runtime->System<engine::RenderSystem>();
  engine::Vec2 at = c.from;
  render.AddPass(0, "scroll", [&](DrawContext& ctx) {
    ctx.DrawTexture(*picture, {at.x, at.y, 300, 200}, {0, 0, 1, 1}, c.tint);
  });
  int64_t stretchedOnceKept = 0;
  for (int frame = 0; frame < 30; ++frame) {
    at = {at.x + c.dx, at.y + c.dy};
    ASSERT_TRUE(FrameMatchesSdl(*runtime)) << c.name << ": frame " << frame;
    // The first two frames stretch what they show; later ones lay the kept stretch over, stretching
    // only what shows for the first time (nothing, for a picture on its way out).
    if (frame >= 2) {
      stretchedOnceKept += render.LastFrameStats().sampledPixels;
      if (!c.entering) {
        EXPECT_EQ(render.LastFrameStats().sampledPixels, 0) << c.name << ": frame " << frame;
      }
    }
  }
  EXPECT_LE(stretchedOnceKept, 300 * 200) << c.name << ": pixels of the kept picture were stretched again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollPastTheEdgeTest,
    ::testing::Values(
        Scroll{"LeftLinear", {10, 100}, -11, 0, engine::FilterMode::Bilinear, Color::White(), false},
        Scroll{"RightNearestBlended", {335, 100}, 11, 0, engine::FilterMode::Point, Color::White(), true},
        Scroll{"UpTinted", {300, 155}, 0, 9, engine::FilterMode::Bilinear, {0.8f, 1, 0.5f, 1}, true},
        Scroll{"DownNearestFaded", {300, 5}, -3, -7, engine::FilterMode::Point, {1, 1, 1, 0.6f}, true},
        Scroll{"InFromTheLeftLinear", {-290, 60}, 11, 0, engine::FilterMode::Bilinear, Color::White(), false, true},
        Scroll{"InFromTheRightNearest", {645, 130}, -13, 0, engine::FilterMode::Point, Color::White(), false, true},
        Scroll{"InFromBelowTinted", {150, 350}, 0, -9, engine::FilterMode::Bilinear, {1, 0.7f, 0.9f, 1}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture larger than half the screen under a camera's zoom that pauses for two frames: the pause does
// not make the whole picture (a blended one is made whole to find its clear and solid runs), and once it
// holds its size for four frames in a row it is kept. Every frame shows what SDL shows.
TEST_F(EngineRasterTest, ALargePictureIsKeptOnlyOnceAZoomHoldsItsSize) {
  auto picture = Noise(64, 48, 29, 0, engine::FilterMode::Bilinear);
  auto& render = runtime->System<engine::RenderSystem>();
  int width = 500;
  render.AddPass(0, "zoom", [&](DrawContext& ctx) {
    ctx.DrawTexture(*picture, {-40, 20, static_cast<float>(width), width * 0.6f});
  });
  const int sizes[] = {500, 510, 510, 520, 530, 530, 530, 530, 530};
  for (size_t frame = 0; frame < std::size(sizes); ++frame) {
    width = sizes[frame];
    ASSERT_TRUE(FrameMatchesSdl(*runtime)) << "frame " << frame;
    const int64_t sampled = render.LastFrameStats().sampledPixels;
    const int64_t shown = static_cast<int64_t>(width - 40) * static_cast<int>(width * 0.6f);
    // The fourth frame at 530 (frame 7) makes it whole; the next lays it over.
    if (frame < 7) {
      EXPECT_LE(sampled, shown) << "frame " << frame << " made more than it shows";
    } else if (frame == 8) {
      EXPECT_EQ(sampled, 0) << "frame " << frame << " stretched a size held for four frames";
    }
  }
}

// Stretched pictures whose tint changes every frame, as a panel fading out after a mini-game: each frame
// shows what SDL shows, and the stretch is kept bare from the second frame on, tinted as it is laid over.
struct Fade {
  const char* name;
  Rect at;
  engine::FilterMode filter;
  bool alpha;
  bool colour;  // the colour changes, not only the alpha
};

class FadingStretchTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(FadingStretchTest, ShowsWhatSdlShowsAndStretchesOnce) {
  const Fade& c = GetParam();
  auto picture = Noise(64, 48, 23, c.alpha ? 0 : 255, c.filter);
  auto& render = runtime->System<engine::RenderSystem>();
  float fade = 1;
  render.AddPass(0, "fade", [&](DrawContext& ctx) {
    const Color tint = c.colour ? Color{fade, 1, 1 - fade * 0.5f, 1} : Color{1, 1, 1, fade};
    ctx.DrawTexture(*picture, c.at, {0, 0, 1, 1}, tint);
  });
  for (int frame = 0; frame < 12; ++frame) {
    fade -= 0.07f;
    ASSERT_TRUE(FrameMatchesSdl(*runtime)) << c.name << ": frame " << frame;
    if (frame >= 2) {
      EXPECT_EQ(render.LastFrameStats().sampledPixels, 0) << c.name << ": frame " << frame << " stretched again";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FadingStretchTest,
    ::testing::Values(Fade{"LinearBlended", {40, 30, 301, 203}, engine::FilterMode::Bilinear, true, false},
                      Fade{"LinearOpaqueColour", {40, 30, 250, 150}, engine::FilterMode::Bilinear, false, true},
                      Fade{"NearestBlended", {100, 60, 190, 170}, engine::FilterMode::Point, true, false},
                      Fade{"NearestOpaqueColour", {100, 60, 190, 170}, engine::FilterMode::Point, false, true},
                      Fade{"LinearPastTheEdge", {-120, 200, 400, 260}, engine::FilterMode::Bilinear, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

const Case CASES[] = {
    {"OpaqueFill",
     [](DrawContext& c, auto&, auto&) {
       c.FillRect({10, 20, 200, 100}, {0.2f, 0.5f, 0.9f, 1});
     }},
    {"BlendedFills",
     [](DrawContext& c, auto&, auto&) {
       c.FillRect({0, 0, 640, 360}, {0, 0, 0, 0.5f});
       // Fractional edges, such as a right edge at 30.7 + 100.6 = 131.3, check that both ways
       // round to the same pixels.
       c.FillRect({30.7f, 40.2f, 100.6f, 50.5f}, {1, 0.3f, 0.1f, 0.2f});
       c.FillRect({-20, 300, 100, 100}, {0.1f, 1, 0.3f, 0.9f});
       c.FillRect({600, -10, 100, 40}, {0.5f, 0.5f, 0.5f, 0.01f});
     }},
    {"ThinAndEmptyFills",
     [](DrawContext& c, auto&, auto&) {
       // Less than a pixel wide, so whether anything appears depends on rounding. The test asks
       // only that both ways agree.
       c.FillRect({10, 10, 0.4f, 50}, {1, 1, 1, 0.5f});
       c.FillRect({20, 10, 50, 0.3f}, {1, 1, 1, 1});
       c.FillRect({30, 10, 0, 50}, {1, 0, 0, 1});
     }},
    {"CopiesOneToOne",
     [](DrawContext& c, auto& opaque, auto& alpha) {
       c.DrawTexture(opaque, {10, 10, 64, 48});
       c.DrawTexture(alpha, {100.5f, 10.25f, 64, 48});
       c.DrawTexture(alpha, {-30, 330, 64, 48});  // partly off the screen
       // The source part is 0.5 * 64 = 32 by 0.5 * 48 = 24 texels, the same as the target, so this
       // is still an unscaled copy, starting at texel (16, 24).
       c.DrawTexture(opaque, {200, 100, 32, 24}, {0.25f, 0.5f, 0.5f, 0.5f});
     }},
    {"TintedAndFaded",
     [](DrawContext& c, auto& opaque, auto& alpha) {
       c.DrawTexture(opaque, {10, 10, 64, 48}, {0, 0, 1, 1}, {0.9f, 0.4f, 0.2f, 1});
       // The texels are opaque, but the 0.6 in the tint means the copy has to be blended all the
       // same.
       c.DrawTexture(opaque, {100, 10, 64, 48}, {0, 0, 1, 1}, {1, 1, 1, 0.6f});
       c.DrawTexture(alpha, {200, 10, 64, 48}, {0, 0, 1, 1}, {0.3f, 1, 0.7f, 0.8f});
       c.DrawTexture(alpha, {300, 10, 64, 48}, {0, 0, 1, 1}, {1, 1, 1, 0});
     }},
    {"Clipped",
     [](DrawContext& c, auto& opaque, auto& alpha) {
       c.PushClipRect({20.5f, 15, 40, 30});
       c.DrawTexture(alpha, {10, 10, 64, 48}, {0, 0, 1, 1}, {1, 0.5f, 1, 0.7f});
       c.FillRect({0, 0, 640, 360}, {0, 0, 1, 0.3f});
       c.PopClipRect();
       // The empty clip lies inside the picture drawn next, so mistaking empty for unclipped would
       // show.
       c.PushClipRect({300, 300, 0, 0});
       c.DrawTexture(opaque, {290, 290, 64, 48});
       c.PopClipRect();
     }},
    {"StretchedNearest",
     [](DrawContext& c, auto& opaque, auto&) {
       // Both axes scale by 3.125, so a texel covers three or four pixels and the choice of which
       // must match.
       c.DrawTexture(opaque, {10, 10, 200, 150});
     }},
    {"StretchedNearestTinted",
     [](DrawContext& c, auto&, auto& alpha) {
       c.DrawTexture(alpha, {220, 10, 150, 77}, {0, 0, 1, 1}, {1, 0.8f, 0.6f, 0.9f});
     }},
    {"StretchedNearestBlended",
     [](DrawContext& c, auto&, auto& alpha) {
       // Shrinks 64x48 texels to 37x21 pixels, so some texels are skipped.
       c.DrawTexture(alpha, {400, 10, 37, 21});
     }},
    {"StretchedNearestClipped",
     [](DrawContext& c, auto&, auto& alpha) {
       c.PushClipRect({420, 200, 100, 100});
       c.DrawTexture(alpha, {380, 180, 190, 150});
       c.PopClipRect();
     }},
    {"StretchedLinear",
     [](DrawContext& c, auto& opaque, auto&) {
       opaque.filterMode = engine::FilterMode::Bilinear;
       c.DrawTexture(opaque, {10, 10, 200, 150});
       c.DrawTexture(opaque, {300, 10, 40, 30});
     }},
    {"StretchedLinearBlended",
     [](DrawContext& c, auto&, auto& alpha) {
       alpha.filterMode = engine::FilterMode::Bilinear;
       c.DrawTexture(alpha, {10, 10, 200, 150});
       c.DrawTexture(alpha, {300, 10, 40, 30});
     }},
    {"StretchedLinearTinted",
     [](DrawContext& c, auto& opaque, auto& alpha) {
       alpha.filterMode = opaque.filterMode = engine::FilterMode::Bilinear;
       c.DrawTexture(alpha, {10, 10, 200, 150}, {0, 0, 1, 1}, {0.5f, 1, 0.8f, 0.7f});
       c.DrawTexture(opaque, {300, 10, 40, 30}, {0, 0, 1, 1}, {0.5f, 1, 0.8f, 1});
     }},
    {"StretchedLinearClipped",
     [](DrawContext& c, auto& opaque, auto&) {
       opaque.filterMode = engine::FilterMode::Bilinear;
       // The clip starts 30 pixels into the picture, at texel 30 / 3.125 = 9.6. Sampling has to
       // carry on from there and not restart at the clip's edge.
       c.PushClipRect({40, 40, 100, 100});
       c.DrawTexture(opaque, {10, 10, 200, 150});
       c.PopClipRect();
     }},
    {"StretchedLinearAnyShape",
     [](DrawContext& c, auto& opaque, auto& alpha) {
       // Odd sizes on both axes, a stretch down to a few pixels, one along a single axis each way, part
       // of the picture, and a picture one texel wide and one texel high.
       static std::shared_ptr<Texture2D> column = Noise(1, 9, 31, 0, engine::FilterMode::Bilinear);
       static std::shared_ptr<Texture2D> line = Noise(11, 1, 37, 255, engine::FilterMode::Bilinear);
       alpha.filterMode = opaque.filterMode = engine::FilterMode::Bilinear;
       c.DrawTexture(opaque, {3, 5, 201, 147});
       c.DrawTexture(alpha, {215, 5, 153, 97});
       c.DrawTexture(opaque, {380, 5, 13, 7});
       c.DrawTexture(alpha, {400, 5, 64, 131});
       c.DrawTexture(opaque, {470, 5, 157, 48});
       c.DrawTexture(alpha, {470, 60, 99, 75}, {0.25f, 0.1f, 0.5f, 0.7f});
       c.DrawTexture(*column, {10, 170, 37, 150});
       c.DrawTexture(*line, {60, 170, 301, 23});
     }},
    {"KeptPicturesWithClearAndSolidRuns",
     [](DrawContext& c, auto&, auto&) {
       // Bands across each row: clear, solid, soft, clear again; kept stretched and kept tinted, then cut
       // by a clip through the bands.
       static std::shared_ptr<Texture2D> bands = [] {
         // Built once and held in a static, so every frame draws the same texture and can meet the
         // copies kept from the frame before.
         auto t = std::make_shared<Texture2D>(120, 40);
         for (int y = 0; y < 40; ++y)
           for (int x = 0; x < 120; ++x) {
             // The soft band runs from 140 at x 70, y 0 to 237 at x 99, y 39, so it never touches
             // 0 or 255.
             uint8_t a = x < 30 ? 0 : x < 70 ? 255 : x < 100 ? static_cast<uint8_t>(x * 2 + y) : 0;
             t->SetPixel32(x, y, {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 6), 140, a});
           }
         t->filterMode = engine::FilterMode::Bilinear;
         t->Apply();
         return t;
       }();
       c.DrawTexture(*bands, {10, 10, 300, 100});
       c.DrawTexture(*bands, {10, 150, 120, 40}, {0, 0, 1, 1}, {0.8f, 1, 0.5f, 0.9f});
       // In the 2.5 times stretch below, the solid band covers x 85 to 185 and the soft one 185 to
       // 260, so a clip from 95 to 245 cuts into both.
       c.PushClipRect({95, 0, 150, 360});
       c.DrawTexture(*bands, {10, 200, 300, 100});
       // The tint differs from the earlier unscaled copy only in alpha, 1 against 0.9, so that
       // kept copy would be wrong here.
       c.DrawTexture(*bands, {50, 150, 120, 40}, {0, 0, 1, 1}, {0.8f, 1, 0.5f, 1});
       c.PopClipRect();
     }},
};

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, EngineRasterTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
