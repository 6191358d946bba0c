// The garage paints each real car on its own sharp picture of the body, with the body's line art
// laid over the paint, so paint never covers the outline, the windows or the lights.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"
#include "game/customization/PaintScreen.h"
#include "game/painting/Paintable.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using game::CarCustomizationScene;

const std::string RED_CAR = "[61101842b871834e3ffe7ab520db929b]";

class BodyPictureTest : public CustomizationTest {
 protected:
  // The body's corners on the screen, in pixels.
  static engine::Rect ScreenRectOf(CarCustomizationScene& scene, const engine::SpriteRenderer& body) {
    engine::Bounds b = body.GetBounds();
    engine::Vec2 lo = ScreenOfWorld(scene, b.min().xy()), hi = ScreenOfWorld(scene, b.max().xy());
    return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  // Strokes back and forth over the whole body, a finger's width apart.
  void PaintAllOver(const engine::Rect& r) {
    for (float y = r.y - 10; y <= r.y + r.height + 10; y += 12) {
      engine::Vec2 from{r.x - 10, y}, to{r.x + r.width + 10, y};
      Press(from);
      MoveTo(from, to, 6);
      Release(to);
    }
  }
};

TEST_F(BodyPictureTest, HeavyPaintLeavesTheLineArtWindowsAndLightsAsTheyWere) {
  CarCustomizationScene& scene = OpenWith(RED_CAR);
  engine::SpriteRenderer& body = *scene.CarObj()->carBodyRenderer;
  game::Paintable& paintable = *scene.CarBodyPaintable();
  ASSERT_TRUE(paintable.borderTexture);
  const engine::Texture2D& base = *body.sprite->GetTexture();
  const engine::Texture2D& lines = *paintable.borderTexture;
  ASSERT_EQ(lines.Width(), base.Width());
  ASSERT_EQ(lines.Height(), base.Height());

  // Painted at least as finely as it is shown on this 1280 x 720 screen, and kept under the body's name.
  engine::Rect shown = ScreenRectOf(scene, body);
  EXPECT_GE(base.Width(), shown.width);
  EXPECT_GE(base.Height(), shown.height);
  EXPECT_EQ(paintable.bufferTex->Width(), base.Width());
  EXPECT_EQ(body.sprite->name, "car_body_red");

  Tap(Named("PaintTab"));
  Tap(Named("PaintBottle 3"));  // yellow on the red car
  PaintAllOver(shown);
  Frames(1);
  const engine::RenderTexture* composed = body.ComposedPicture();
  ASSERT_NE(composed, nullptr);
  ASSERT_EQ(composed->Width(), base.Width());

  int lineTexels = 0, lineKept = 0, bodyTexels = 0, bodyPainted = 0;
  for (int y = 0; y < base.Height(); ++y) {
    for (int x = 0; x < base.Width(); ++x) {
      engine::Color32 b = base.Row(y)[x], l = lines.Row(y)[x], c = composed->Row(y)[x];
      if (l.a == 255) {
        ++lineTexels;
        lineKept += c.r == l.r && c.g == l.g && c.b == l.b;
      } else if (l.a == 0 && b.a == 255) {
        ++bodyTexels;
        bodyPainted += c.g > b.g + 100;  // red turned yellow
      }
      // Paint never reaches past the outline.
      if (b.a == 0) {
        EXPECT_EQ(c.a, 0) << x << "," << y;
      }
    }
  }
  ASSERT_GT(lineTexels, 1000);
  EXPECT_EQ(lineKept, lineTexels);
  EXPECT_GT(bodyPainted, bodyTexels * 9 / 10);
}

TEST_F(BodyPictureTest, PaintStoredAtTheOldSizeIsScaledUpSmoothly) {
  // A picture kept before the body was drawn larger: its left half painted blue.
  constexpr int OLD_W = 256, OLD_H = 120;
  engine::Image old;
  old.width = OLD_W;
  old.height = OLD_H;
  old.rgba.assign(static_cast<size_t>(OLD_W) * OLD_H * 4, 0);
  for (int y = 0; y < OLD_H; ++y)
    for (int x = 0; x < OLD_W / 2; ++x) {
      uint8_t* p = &old.rgba[(static_cast<size_t>(y) * OLD_W + x) * 4];
      p[2] = 255, p[3] = 255;
    }
  auto png = engine::ImageCodec::EncodePng(old);
  ASSERT_TRUE(png);
  fs::create_directories(engine::PersistentData::Path());
  ASSERT_TRUE(engine::PersistentData::WriteAllBytes(game::Paintable::PicturePath("car_body_red"), *png));

  CarCustomizationScene& scene = OpenWith(RED_CAR);
  game::Paintable& paintable = *scene.CarBodyPaintable();
  EXPECT_TRUE(log.Contains("is 256x120, not 640x300; it is scaled to fit"));
  const auto& buffer = *paintable.bufferTex;
  ASSERT_EQ(buffer.Width(), 640);
  int w = buffer.Width();
  for (int y : {0, buffer.Height() / 2, buffer.Height() - 1}) {
    SCOPED_TRACE(y);
    // Blue to the middle, with no dark seam where the paint ends, and clear beyond.
    for (int x = 0; x < w; ++x) {
      engine::Color32 c = buffer.Row(y)[x];
      if (x < w / 2 - 2) {
        EXPECT_EQ(c, (engine::Color32{0, 0, 255, 255})) << x;
      } else if (x > w / 2 + 2) {
        EXPECT_EQ(c.a, 0) << x;
      } else if (c.a > 0) {
        EXPECT_EQ(c.b, 255) << x;
      }
    }
  }
}

}  // namespace
}  // namespace customization_test
