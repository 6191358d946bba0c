// The camera's clear at the start of a software-drawn frame waits for the first drawing and is left
// out when that drawing hides it (an opaque picture over the whole screen). Whatever comes first, the
// screen must be the one the renderer draws with its own clear.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace render_test {
namespace {

using engine::Color32;

// Every texel its own colour; alpha 255, or a clear column every 9 texels.
std::shared_ptr<engine::Texture2D> Picture(bool holes) {
  auto t = std::make_shared<engine::Texture2D>(64, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 64; ++x)
      t->SetPixel32(x, y,
                    {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 7), 200,
                     static_cast<uint8_t>(holes && x % 9 == 0 ? 0 : 255)});
  t->filterMode = engine::FilterMode::Point;
  t->Apply();
  return t;
}

class ScreenClearTest : public RenderTest {
 public:
  void SetUp() override {
    RenderTest::SetUp();
    camera->backgroundColor = {0.3f, 0.6f, 0.9f, 1};
  }
  // A picture of 64 x 36 texels spread over `scale` times 64 x 36 screen pixels.
  engine::SpriteRenderer& AddPicture(bool holes, engine::Vec2 at, float scale, int order = 0) {
    auto sprite = engine::Sprite::Create(Picture(holes), {0, 0, 64, 36}, {0.5f, 0.5f}, PIXELS_PER_UNIT / scale, "pic");
    return AddSprite("picture", sprite, {at.x, at.y, 0}, order);
  }
  // Over the whole 640 x 360 screen.
  engine::SpriteRenderer& AddFullScreen(bool holes, int order = 0) { return AddPicture(holes, {0, 0}, 10, order); }
  void AddLine(int order) {
    auto& line = engine::SceneObject::Create("line").AddComponent<engine::LineRenderer>();
    std::vector<engine::Vec3> points{{-6, -3, 0}, {6, 3, 0}};
    line.SetPositions(points);
    line.startWidth = line.endWidth = 0.5f;
    line.sortingOrder = order;
  }
  std::vector<uint8_t> Screen(bool engineRaster) {
    runtime->System<engine::RenderSystem>().UseEngineRaster(engineRaster);
    Draw();
    return _screen;
  }
};

struct ClearCase {
  std::string name;
  std::function<void(ScreenClearTest&)> build;
};

TEST_F(ScreenClearTest, FirstDrawingOfTheFrameShowsWhatTheRendererShows) {
  const std::vector<ClearCase> cases = {
      {"nothing drawn", [](ScreenClearTest&) {}},
      {"an opaque picture over the whole screen", [](ScreenClearTest& t) { t.AddFullScreen(false); }},
      {"the same, tinted",
       [](ScreenClearTest& t) {
         t.AddFullScreen(false).color = {0.5f, 1, 0.7f, 1};
       }},
      {"the same, faded",
       [](ScreenClearTest& t) {
         t.AddFullScreen(false).color = {1, 1, 1, 0.5f};
       }},
      {"a picture over the whole screen with clear texels", [](ScreenClearTest& t) { t.AddFullScreen(true); }},
      {"an opaque picture over part of the screen",
       [](ScreenClearTest& t) {
         t.AddPicture(false, {2, 1}, 4);
       }},
      {"a line under an opaque picture over the whole screen",
       [](ScreenClearTest& t) {
         t.AddLine(0);
         t.AddFullScreen(false, 1).color = {1, 1, 1, 0.6f};
       }},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.build(*this);
    std::vector<uint8_t> raster = Screen(true);
    EXPECT_TRUE(raster == Screen(false)) << "the screen differs from the renderer's";
  }
}

TEST_F(ScreenClearTest, TurnedPictureFirstLiesOverTheClear) {
  // Turned pictures are close to the renderer's, not the same, so only the clear around it is compared.
  AddPicture(false, {0, 0}, 3).Owner().GetTransform().SetEulerAngles({0, 0, 20});
  Screen(true);
  const Color32 background = At(2, 2);
  EXPECT_EQ(background, (Color32{77, 153, 230, 255}));
  EXPECT_NE(At(320, 180), background);
}

}  // namespace
}  // namespace render_test
