// After each stamp the painted sprite is composed again only where its paint changed. Whatever the
// strokes, the sprite must show what composing all of it gives, pixel for pixel; and where a stroke
// starts (one stamp, nothing to fill from an earlier point) the buffer holds what stamping the whole
// buffer through the paint material gives.
#include <random>
#include <vector>

#include "engine/render/Graphics.h"
#include "game/painting/PaintPixels.h"
#include "tests/game/painting/PaintingFixture.h"

namespace painting_test {
namespace {

using engine::Color32;
using game::PaintPixels;

constexpr int W = 64, H = 40;
// At 20 texels per world unit the sprite spans 320 x 200 screen pixels, 5 per texel.
constexpr float SPRITE_PIXELS_PER_UNIT = 20;

class PaintedSpriteAreaTest : public PaintingTest {
 protected:
  std::shared_ptr<engine::Texture2D> Noise(int w, int h, std::mt19937& rng, bool outline) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color32 c{static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                  255};
        // The outline: half-transparent lines every few texels, clear elsewhere.
        if (outline) c.a = x % 7 == 0 || y % 5 == 0 ? 128 : 0;
        t->SetPixel32(x, y, c);
      }
    t->filterMode = engine::FilterMode::Point;
    t->Apply();
    return t;
  }
  // A round tip, soft towards its rim.
  static std::shared_ptr<engine::Texture2D> SoftTip() {
    constexpr int N = 9;
    auto t = std::make_shared<engine::Texture2D>(N, N);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        float dx = x - 4.0f, dy = y - 4.0f;
        float a = std::max(0.0f, 1.0f - (dx * dx + dy * dy) / 20.0f);
        t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
      }
    t->Apply();
    return t;
  }
  static PaintPixels::ConstView ViewOf(const engine::Texture& t) {
    return {reinterpret_cast<const uint8_t*>(t.Pixels().data()), t.Width(), t.Height(), t.Width() * 4};
  }
};

TEST_F(PaintedSpriteAreaTest, RandomStrokesShowWhatWholeStampsAndAWholeCompositionShow) {
  std::mt19937 rng(21);
  engine::SceneObject& o = engine::SceneObject::Create("Paintable");
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  auto base = Noise(W, H, rng, false);
  r.sprite = engine::Sprite::Create(base, engine::Rect(0, 0, W, H), {0.5f, 0.5f}, SPRITE_PIXELS_PER_UNIT, "noise");
  auto& paintable = o.AddComponent<game::Paintable>();
  paintable.borderTexture = Noise(W, H, rng, true);
  paintBrush->SetBrushTexture(SoftTip());
  MakePainter({&paintable}).UpdatePaintBrush();
  Frames(1);
  ASSERT_TRUE(paintable.bufferTex);

  // The reference buffer is stamped through the paint material as a whole: copied, stamped, copied back.
  auto reference = std::make_shared<engine::RenderTexture>(W, H);
  auto scratch = std::make_shared<engine::RenderTexture>(W, H);
  uint64_t stamped = paintMaterial->Properties().Version();
  std::vector<Color32> whole(static_cast<size_t>(W) * H);
  PaintPixels::View wholeView{reinterpret_cast<uint8_t*>(whole.data()), W, H, W * 4};

  // The sprite's corners on screen, with a margin so strokes also run over its edges.
  const engine::Vec2 low = ScreenOf({-1.6f, -1.0f}) - engine::Vec2{25, 25};
  const engine::Vec2 high = ScreenOf({1.6f, 1.0f}) + engine::Vec2{25, 25};
  std::uniform_real_distribution<float> sx(low.x, high.x), sy(low.y, high.y), unit(0, 1);
  std::uniform_int_distribution<int> moves(2, 8);
  int frames = 0;
  for (int stroke = 0; stroke < 40; ++stroke) {
    paintBrush->SetBrushScale(0.04f + 0.5f * unit(rng));
    paintBrush->SetBrushRotation(360 * unit(rng));
    paintBrush->SetBrushColor({unit(rng), unit(rng), unit(rng), 0.3f + 0.7f * unit(rng)});
    paintBrush->SetUseEraser(stroke % 5 == 4);
    engine::Vec2 at{sx(rng), sy(rng)};
    MouseDown(at);
    for (int m = moves(rng), i = 0; i <= m; ++i) {
      if (i == m) MouseUp(at);
      if (i == 0) engine::Graphics::Blit(*paintable.bufferTex, *reference);
      Frames(1);
      ++frames;
      if (i == 0 && paintMaterial->Properties().Version() != stamped) {
        engine::Graphics::Blit(*reference, *scratch, paintMaterial.get());
        engine::Graphics::Blit(*scratch, *reference);
        ASSERT_TRUE(
            std::equal(reference->Pixels().begin(), reference->Pixels().end(), paintable.bufferTex->Pixels().begin()))
            << "stroke " << stroke << ", frame " << frames << ": the buffer differs from a whole stamp";
      }
      stamped = paintMaterial->Properties().Version();
      PaintPixels::Compose(wholeView,
                           {ViewOf(*base), ViewOf(*paintable.bufferTex), ViewOf(*paintable.borderTexture), 1, 1, 1});
      const engine::RenderTexture* shown = r.ComposedPicture();
      ASSERT_NE(shown, nullptr);
      ASSERT_TRUE(std::equal(whole.begin(), whole.end(), shown->Pixels().begin()))
          << "stroke " << stroke << ", frame " << frames << ": the sprite differs from a whole composition";
      at = {std::clamp(at.x + 40 * (unit(rng) - 0.5f), low.x, high.x),
            std::clamp(at.y + 40 * (unit(rng) - 0.5f), low.y, high.y)};
      MouseMove(at);
    }
  }
  EXPECT_GT(PaintedPixels(*paintable.bufferTex), W * H / 4) << "the strokes should have covered much of the sprite";
}

}  // namespace
}  // namespace painting_test
