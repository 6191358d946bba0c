// The garage's undo button (a picture) takes back strokes and stickers one at a time, and the eraser on
// the paint shelf takes paint off; both through the pointer, as a child uses them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderTexture.h"
#include "game/customization/CarUIManager.h"
#include "game/painting/PaintHistory.h"
#include "game/painting/Paintable.h"
#include "tests/game/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using game::CarCustomizationScene;

class PaintUndoTest : public CustomizationTest {
 protected:
  static std::vector<engine::Color32> PixelsOf(const game::Paintable& p) {
    auto px = p.bufferTex->Pixels();
    return {px.begin(), px.end()};
  }
  // The paint on the body: its alpha summed over the buffer.
  static int64_t PaintAmount(const game::Paintable& p) {
    int64_t sum = 0;
    for (engine::Color32 c : p.bufferTex->Pixels()) sum += c.a;
    return sum;
  }
  // A short stroke across the body at height y (world units).
  void Stroke(CarCustomizationScene& scene, float y) {
    Drag(ScreenOfWorld(scene, {-1.0f, y}), ScreenOfWorld(scene, {0.6f, y}));
  }
};

TEST_F(PaintUndoTest, UndoTakesBackStrokesAndStickersOneAtATimeMoreThanTenDeep) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::Paintable& body = *scene.CarBodyPaintable();
  Tap(Named("PaintTab"));
  std::vector<std::vector<engine::Color32>> before;
  constexpr int STROKES = 12;
  for (int i = 0; i < STROKES; ++i) {
    before.push_back(PixelsOf(body));
    Stroke(scene, -0.6f + 0.1f * static_cast<float>(i));
  }
  ASSERT_NE(PixelsOf(body), before.back());
  for (int i = STROKES - 1; i >= 0; --i) {
    SCOPED_TRACE(i);
    Tap(Named("PaintUndo"));
    Frames(1);
    EXPECT_TRUE(PixelsOf(body) == before[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(PaintedPixels(body), 0);
  // Nothing left to take back: the button does nothing, and paints nothing either.
  Tap(Named("PaintUndo"));
  EXPECT_EQ(PaintedPixels(body), 0);

  // A sticker is one step too, taken back on the sticker tab.
  Stroke(scene, 0);
  std::vector<engine::Color32> painted = PixelsOf(body);
  Tap(Named("StickerTab"));
  Tap(*Named("StickerSlot 1").Find("Icon"));
  Frames(1);
  ASSERT_NE(PixelsOf(body), painted);
  Tap(Named("StickerUndo"));
  Frames(1);
  EXPECT_TRUE(PixelsOf(body) == painted);
}

TEST_F(PaintUndoTest, OnlyTheLastStepsAreKept) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::Paintable& body = *scene.CarBodyPaintable();
  Tap(Named("PaintTab"));
  constexpr size_t STROKES = game::PaintHistory::STEPS + 3;
  std::vector<engine::Color32> kept;
  for (size_t i = 0; i < STROKES; ++i) {
    if (i == STROKES - game::PaintHistory::STEPS) kept = PixelsOf(body);
    Stroke(scene, -0.6f + 0.05f * static_cast<float>(i));
  }
  EXPECT_EQ(scene.spritePaint->UndoSteps(), game::PaintHistory::STEPS);
  for (size_t i = 0; i < STROKES; ++i) Tap(Named("PaintUndo"));
  EXPECT_TRUE(PixelsOf(body) == kept);
}

TEST_F(PaintUndoTest, TheEraserOnTheShelfTakesPaintOffAndAColourPaintsAgain) {
  CarCustomizationScene& scene = OpenWithTestCar();
  game::Paintable& body = *scene.CarBodyPaintable();
  Tap(Named("PaintTab"));
  Stroke(scene, 0);
  int64_t painted = PaintAmount(body);
  ASSERT_GT(painted, 0);
  engine::Transform& eraser = Named("Eraser").GetTransform();
  Tap(Named("Eraser"));
  EXPECT_GT(eraser.localScale().x, 1.0f);  // chosen, it stands taller
  Stroke(scene, 0);
  EXPECT_LT(PaintAmount(body), painted / 10);
  Tap(Named("PaintBottle 2"));
  EXPECT_EQ(eraser.localScale().x, 1.0f);
  Stroke(scene, 0);
  EXPECT_GE(PaintAmount(body), painted * 9 / 10);
}

}  // namespace
}  // namespace customization_test
