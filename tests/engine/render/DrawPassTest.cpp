// Other modules' draw passes around the world, the immediate drawing calls they use, and cameras
// that draw into render textures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

class DrawPassTest : public RenderTest {
 protected:
  RenderSystem& System() { return runtime->System<RenderSystem>(); }
};

TEST_F(DrawPassTest, PassesDrawInOrderAroundTheWorld) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {});
  std::vector<std::string> calls;
  // Under the world: visible only where no sprite is.
  System().AddPass(-5, "backdrop", [&](DrawContext& c) {
    calls.push_back("backdrop");
    c.FillRect({0, 0, 640, 360}, {0, 0, 1, 1});
  });
  int ui = System().AddPass(RenderSystem::UI_ORDER, "ui", [&](DrawContext& c) {
    calls.push_back("ui");
    c.FillRect({0, 0, 330, 360}, {0, 1, 0, 1});
  });
  System().AddPass(RenderSystem::UI_ORDER, "ui2", [&](DrawContext&) { calls.push_back("ui2"); });
  Draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"backdrop", "ui", "ui2"}));
  EXPECT_EQ(At(325, 180), GREEN);  // the interface over the sprite
  EXPECT_EQ(At(335, 180), RED);    // the sprite over the backdrop
  EXPECT_EQ(At(500, 180), BLUE);
  System().RemovePass(ui);
  Draw();
  EXPECT_EQ(At(325, 180), RED);
}

TEST_F(DrawPassTest, AFailingPassIsLoggedAndTheFrameGoesOn) {
  System().AddPass(10, "broken", [](DrawContext&) { throw std::runtime_error("font missing"); });
  System().AddPass(20, "after", [](DrawContext& c) { c.FillRect({0, 0, 10, 10}, {1, 1, 1, 1}); });
  Draw();
  EXPECT_TRUE(log.Contains("Draw pass 'broken' failed: font missing"));
  EXPECT_EQ(At(5, 5), WHITE);
}

TEST_F(DrawPassTest, ImmediateCallsInScreenPixelsAndWorldUnits) {
  auto tex = SolidTexture(4, 4, WHITE);
  System().AddPass(RenderSystem::UI_ORDER, "shapes", [&](DrawContext& c) {
    EXPECT_EQ(c.GetCamera(), camera);
    EXPECT_FLOAT_EQ(c.PixelsPerUnit(), 36);
    c.DrawTexture(*tex, {10, 10, 20, 20}, {0, 0, 1, 1}, {1, 0, 0, 1});  // bottom-left origin
    c.DrawLine({100, 50}, {200, 50}, 4, {0, 1, 0, 1});
    c.FillRectWorld({2, 2, 1, 1}, {0, 0, 1, 1});
    c.DrawLineWorld({-3, -3, 0}, {-1, -3, 0}, 0.2f, {1, 1, 1, 1});
    c.DrawQuad(nullptr, {Vec2{400, 300}, Vec2{440, 300}, Vec2{420, 340}, Vec2{420, 340}}, {}, {1, 1, 0, 1});
    std::array<DrawVertex, 3> tri{DrawVertex{{500, 20}, {1, 0, 1, 1}, {}}, DrawVertex{{540, 20}, {1, 0, 1, 1}, {}},
                                  DrawVertex{{520, 60}, {1, 0, 1, 1}, {}}};
    std::array<int, 3> idx{0, 1, 2};
    c.DrawTriangles(nullptr, tri, idx);
    std::array<int, 3> bad{0, 1, 7};
    c.DrawTriangles(nullptr, tri, bad);  // an index past the vertices draws nothing
  });
  Draw();
  EXPECT_EQ(At(20, 20), RED);
  EXPECT_EQ(At(31, 20), BLACK);
  EXPECT_EQ(At(150, 50), GREEN);
  EXPECT_EQ(At(150, 54), BLACK);
  EXPECT_EQ(AtWorld({2.5f, 2.5f}), BLUE);
  EXPECT_EQ(AtWorld({-2, -3}), WHITE);
  EXPECT_EQ(At(420, 310), Color32(255, 255, 0, 255));
  EXPECT_EQ(At(520, 30), Color32(255, 0, 255, 255));
}

TEST_F(DrawPassTest, ClipRectanglesNestAndPop) {
  System().AddPass(RenderSystem::UI_ORDER, "clip", [](DrawContext& c) {
    c.PushClipRect({100, 100, 100, 100});
    c.PushClipRect({150, 50, 100, 100});  // meets the first in (150..200, 100..150)
    c.FillRect({0, 0, 640, 360}, {1, 0, 0, 1});
    c.PopClipRect();
    c.FillRect({0, 0, 640, 360}, {0, 1, 0, 1});
    c.PopClipRect();
    c.FillRect({0, 0, 20, 20}, {0, 0, 1, 1});
    c.PopClipRect();  // one too many is ignored
    // Rectangles that do not meet leave nothing to draw in.
    c.PushClipRect({400, 0, 50, 50});
    c.PushClipRect({500, 0, 50, 50});
    c.FillRect({0, 0, 640, 360}, {1, 1, 1, 1});
    c.PopClipRect();
    c.PopClipRect();
    // A world rectangle clips to the pixels it covers: x 5..6, y -5..-4 is (500..536, 0..36).
    c.PushClipRectWorld({5, -5, 1, 1});
    c.FillRect({0, 0, 640, 360}, {1, 0, 1, 1});
    c.PopClipRect();
  });
  Draw();
  EXPECT_EQ(At(120, 120), GREEN);
  EXPECT_EQ(At(160, 180), GREEN);
  EXPECT_EQ(At(90, 120), BLACK);
  EXPECT_EQ(At(10, 10), BLUE);
  // The red fill survived only inside both rectangles, and the green one painted over it there.
  EXPECT_EQ(At(175, 125), GREEN);
  EXPECT_EQ(At(420, 20), BLACK);
  EXPECT_EQ(At(600, 300), BLACK);
  EXPECT_EQ(At(510, 10), Color32(255, 0, 255, 255));
  EXPECT_EQ(At(545, 10), BLACK);
  EXPECT_EQ(At(510, 45), BLACK);
}

TEST_F(DrawPassTest, CameraWithATargetTextureDrawsIntoIt) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {10, 0, 0});
  AddSprite("blue", UnitSprite(SolidTexture(36, 36, BLUE)), {});
  SceneObject& o = SceneObject::Create("picture camera");
  o.GetTransform().SetPosition({10, 0, -10});
  Camera& cam = o.AddComponent<Camera>();
  cam.orthographicSize = 1;  // 2 units tall over 32 pixels
  cam.backgroundColor = Color::Clear();
  cam.targetTexture = std::make_shared<RenderTexture>(32, 32);
  Draw();
  const RenderTexture& t = *cam.targetTexture;
  EXPECT_EQ(t.Row(16)[16], RED);
  EXPECT_EQ(t.Row(1)[1], Color32(0, 0, 0, 0));  // background kept transparent
  // The screen still shows what the main camera sees.
  EXPECT_EQ(At(320, 180), BLUE);
  EXPECT_EQ(Camera::Main(), camera);

  // Its texture drawn in the world shows the picture.
  System().AddPass(RenderSystem::UI_ORDER, "show", [&](DrawContext& c) { c.DrawTexture(t, {0, 0, 64, 64}); });
  Draw();
  EXPECT_EQ(At(32, 32), RED);
  EXPECT_EQ(At(2, 2), BLACK);
}

TEST_F(DrawPassTest, SecondScreenCameraDrawsOverTheFirst) {
  AddSprite("red", UnitSprite(SolidTexture(36, 36, RED)), {-1, 0, 0});
  SpriteRenderer& blue = AddSprite("blue", UnitSprite(SolidTexture(36, 36, BLUE)), {3, 0, 0});
  blue.Owner().layer = 8;
  camera->cullingMask = ~(1u << 8);
  SceneObject& o = SceneObject::Create("overlay camera");
  o.GetTransform().SetPosition({3, 0, -10});
  Camera& top = o.AddComponent<Camera>();
  top.depth = 1;
  top.clearFlags = CameraClearFlags::Depth;
  top.cullingMask = 1u << 8;
  Draw();
  EXPECT_EQ(At(320, 180), BLUE);           // the overlay camera centres the blue sprite
  EXPECT_EQ(At(320 - 36 - 10, 180), RED);  // the first camera's picture stays under it
  EXPECT_EQ(At(320 + 108, 180), BLACK);    // blue is outside the first camera's mask
}

}  // namespace
