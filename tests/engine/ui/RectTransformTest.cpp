// Rect transforms under a scaled canvas: anchors, pivots, positions and offsets give the expected
// rectangles on screens of different sizes and aspects, follow screen changes, and stay consistent
// when objects are moved or reparented through their transforms.
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  // The expected rectangle in canvas units, from the canvas size (w, h).
  Rect (*expected)(float w, float h);
};

const LayoutCase CASES[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     [](float w, float h) {
       return Rect{w / 2 - 50, h / 2 - 25, 100, 50};
     }},
    {"top right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     [](float w, float h) {
       return Rect{w - 110, h - 60, 100, 50};
     }},
    {"lower left pivot",
     {0, 0},
     {0, 0},
     {0, 0},
     {30, 40},
     {60, 20},
     [](float, float) {
       return Rect{30, 40, 60, 20};
     }},
    {"bottom band",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 10},
     {-20, 80},
     [](float w, float) {
       return Rect{10, 10, w - 20, 80};
     }},
    {"full stretch",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     [](float w, float h) {
       return Rect{0, 0, w, h};
     }},
    {"pivot off centre moves the box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.25f, 1},
     {0, 0},
     {100, 40},
     [](float w, float h) {
       return Rect{w / 2 - 25, h / 2 - 40, 100, 40};
     }},
    {"top stretch below the safe area",
     {0, 0.9f},
     {1, 0.9f},
     {0.5f, 1},
     {0, 0},
     {0, 30},
     [](float w, float h) {
       return Rect{0, 0.9f * h - 30, w, 30};
     }},
};

struct Screen {
  int width, height;
  float scale;  // the scaler's factor for a 800x600 reference matched half way
};
// 640x360: log2(0.8) and log2(0.6) average to log2(sqrt(0.48)); 1024x768 has the reference aspect.
const Screen SCREENS[] = {{640, 360, std::sqrt(0.48f)}, {1024, 768, 1.28f}};

class RectTransformTest : public UITest {};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsOnTwoScreens) {
  for (const Screen& screen : SCREENS) {
    runtime->GetPlatform().SetScreenSize(screen.width, screen.height);
    Canvas& canvas = MakeCanvas({800, 600}, 0.5f);
    EXPECT_NEAR(canvas.scaleFactor(), screen.scale, 1e-4f);
    float w = screen.width / screen.scale, h = screen.height / screen.scale;
    EXPECT_NEAR(canvas.rectTransform().size().x, w, 1e-2f);
    for (const LayoutCase& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
      auto& rt = MakeRect(c.name, canvas.Owner(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
      Rect e = c.expected(w, h);
      // Overlay canvases are in screen pixels: canvas units times the scale.
      ExpectRect(rt, {e.x * screen.scale, e.y * screen.scale, e.width * screen.scale, e.height * screen.scale}, 0.02f);
      EXPECT_NEAR(rt.rect().width, e.width, 1e-3f);
    }
    Destroy(canvas.Owner());
    Frames(1);
  }
}

TEST_F(RectTransformTest, OffsetsInsideAStretchedParentAndANestedAnchor) {
  Canvas& canvas = MakeCanvas();  // 1:1, 640x360
  auto& panel = MakeRect("Panel", canvas.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  panel.SetOffsetMin({10, 20});
  panel.SetOffsetMax({-30, -40});
  ExpectRect(panel, {10, 20, 600, 300});
  EXPECT_EQ(panel.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(panel.offsetMax(), (Vec2{-30, -40}));
  auto& badge = MakeRect("Badge", panel.Owner(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -5}, {20, 20});
  ExpectRect(badge, {300, 295, 20, 20});
  // The parent's rectangle changes: the child keeps its anchored place.
  panel.SetOffsetMax({-30, -10});
  ExpectRect(badge, {300, 325, 20, 20});
  EXPECT_EQ(badge.anchoredPosition(), (Vec2{0, -5}));
  // A panel whose top edge follows a safe area that ends 36 pixels below the screen's top.
  auto& safe = MakeRect("Safe", canvas.Owner(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto& top = MakeRect("Top", safe.Owner(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 40});
  safe.SetAnchorMax({1, (0 + 324.0f) / 360});
  ExpectRect(top, {0, 284, 640, 40});
}

TEST_F(RectTransformTest, ScreenChangesReachTheLayoutOnTheNextFrame) {
  Canvas& canvas = MakeCanvas({800, 600}, 0);  // matches width
  auto& corner = MakeRect("Corner", canvas.Owner(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
  ExpectRect(corner, {640 - 110 * 0.8f, 360 - 60 * 0.8f, 80, 40});
  runtime->GetPlatform().SetScreenSize(1600, 900);
  Frames(1);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
  ExpectRect(corner, {1600 - 220, 900 - 120, 200, 100});
}

TEST_F(RectTransformTest, MovingThroughTheTransformKeepsTheAnchoredPositionInStep) {
  Canvas& canvas = MakeCanvas();
  auto& a = MakeRect("A", canvas.Owner(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  auto& b = MakeRect("B", canvas.Owner(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50});
  a.SetPosition({200, 150, 0});
  EXPECT_EQ(a.anchoredPosition(), (Vec2{200, 150}));
  // Reparenting with the world place kept: the new anchored position is relative to the new parent.
  a.Owner().SetParent(&b.Owner(), true);
  EXPECT_NEAR(a.position().x, 200, 1e-4f);
  EXPECT_NEAR(a.position().y, 150, 1e-4f);
  // From the lower left of B (centred at 540, 260), where A's anchors are.
  EXPECT_NEAR(a.anchoredPosition().x, 200 - (540 - 25), 1e-3f);
  EXPECT_NEAR(a.anchoredPosition().y, 150 - (260 - 25), 1e-3f);
  // Scaling leaves the place alone.
  a.SetLocalScale({2, 2, 1});
  EXPECT_NEAR(a.position().x, 200, 1e-4f);
  // Reparenting with local values kept: the anchors place it in the new parent.
  a.Owner().SetParent(&canvas.Owner(), false);
  Vec2 kept = a.anchoredPosition();
  EXPECT_NEAR(a.position().x, kept.x, 1e-3f);
  EXPECT_NEAR(a.position().y, kept.y, 1e-3f);
}

TEST_F(RectTransformTest, APlainTransformBecomesARectTransformInPlace) {
  Canvas& canvas = MakeCanvas();
  auto& o = SceneObject::Create("Plain", &canvas.Owner());
  o.GetTransform().SetLocalPosition({15, -5, 2});
  Ref<SceneObject> child(SceneObject::Create("Child", &o));
  auto& rt = RectTransform::Ensure(o);
  EXPECT_EQ(&o.GetTransform(), &rt);
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{15, -5}));
  EXPECT_EQ(rt.localPosition().z, 2);
  EXPECT_EQ(child->Parent(), &o);
  EXPECT_EQ(&RectTransform::Ensure(o), &rt);
  // A graphic gives its object a rect transform when it wakes.
  auto& g = SceneObject::Create("Picture", &canvas.Owner());
  g.AddComponent<UIImage>();
  EXPECT_NE(dynamic_cast<RectTransform*>(&g.GetTransform()), nullptr);
}

TEST_F(RectTransformTest, InsetFromEdgesAndSizeWithCurrentAnchors) {
  Canvas& canvas = MakeCanvas();
  auto& r = MakeRect("R", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 100);
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
  ExpectRect(r, {520, 325, 100, 30});
  auto& band = MakeRect("Band", canvas.Owner(), {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 10});
  band.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  EXPECT_FLOAT_EQ(band.sizeDelta().x, -40);
  ExpectRect(band, {20, 0, 600, 10});
}
