// The stamping painter, its palette and the line drawers, driven by pointer hooks and held input.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/painting/BrushScript.h"
#include "game/painting/ColorManager.h"
#include "game/painting/DrawLine.h"
#include "game/painting/DrawLineNew.h"
#include "game/painting/Paint2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using game::ColorManager;

// 100 screen pixels per world unit, the world origin at the screen's centre.
Vec2 ScreenOf(Vec2 world) { return Vec2{320, 180} + world * 100; }

std::shared_ptr<engine::ObjectTemplate> MakeTemplate(const std::string& name, const std::string& tag) {
  auto root = engine::SceneObject::CreatePrototype(name);
  root->tag = tag;
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

class StampPaintingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runtime->System<engine::UISystem>();
    engine::Input::Reset();
    ColorManager::instance.Reset();
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = 1.8f;

    stamp = MakeTemplate("Stamp", "Brush");
    stamp->Root().AddComponent<engine::SpriteRenderer>();
    drop = MakeTemplate("Paint Drop", "Untagged");
    drop->Root().AddComponent<engine::ParticleSystem>();
    bubble = MakeTemplate("Bubble", "Untagged");
    line = MakeTemplate("Line", "Untagged");
    line->Root().AddComponent<engine::LineRenderer>().SetPositionCount(2);
  }
  void TearDown() override {
    ColorManager::instance.Reset();
    engine::Input::Reset();
    EngineTest::TearDown();
  }

  engine::UIImage& Image(const std::string& name) {
    return engine::SceneObject::Create(name).AddComponent<engine::UIImage>();
  }
  ColorManager& MakePalette() {
    engine::SceneObject& o = engine::SceneObject::Create("Palette");
    o.SetActive(false);
    auto& m = o.AddComponent<ColorManager>();
    for (auto [field, name] :
         {std::pair{&ColorManager::SprayButton, "Spray"}, std::pair{&ColorManager::DecalButton, "Decal"},
          std::pair{&ColorManager::EraserButton, "Eraser"}}) {
      engine::SceneObject& b = engine::SceneObject::Create(name);
      b.AddComponent<engine::UIImage>();
      m.*field = &b.AddComponent<engine::Button>();
    }
    for (auto field : COLOR_IMAGES) m.*field = &Image("colour");
    for (auto field : SIZE_IMAGES) m.*field = &Image("size");
    m.BrushPrefab = stamp;
    o.SetActive(true);
    return m;
  }
  game::Paint2D& MakeArea() {
    engine::SceneObject& o = engine::SceneObject::Create("Paint Area");
    o.SetActive(false);
    auto& p = o.AddComponent<game::Paint2D>();
    p.BrushPrefab = stamp;
    p.PaintDropPrefab = drop;
    p.BubblePrefab = bubble;
    o.SetActive(true);
    return p;
  }
  static engine::SceneObject& MakeStore(engine::Vec3 at) {
    engine::SceneObject& s = engine::SceneObject::Create("Drawing Store");
    s.tag = game::Paint2D::STORE_TAG;
    s.GetTransform().SetPosition(at);
    return s;
  }
  static void Mouse(engine::InputEvent::Kind kind, Vec2 screen) {
    engine::Input::Push({kind, engine::Key::Unknown, screen, 0});
  }
  static engine::PointerEventData At(Vec2 screen) {
    engine::PointerEventData e;
    e.position = screen;
    return e;
  }
  static Color Tint(const engine::Ref<engine::UIImage>& i) { return i->color; }
  static Color ButtonTint(const engine::Ref<engine::Button>& b) { return b->GetComponent<engine::UIImage>()->color; }

  static constexpr engine::Ref<engine::UIImage> ColorManager::*COLOR_IMAGES[] = {
      &ColorManager::Red,  &ColorManager::Yellow, &ColorManager::Green,   &ColorManager::Blue, &ColorManager::Black,
      &ColorManager::Cyan, &ColorManager::Gray,   &ColorManager::Magenta, &ColorManager::White};
  static constexpr engine::Ref<engine::UIImage> ColorManager::*SIZE_IMAGES[] = {
      &ColorManager::One, &ColorManager::Two, &ColorManager::Three, &ColorManager::Four, &ColorManager::Five};

  std::shared_ptr<engine::ObjectTemplate> stamp, drop, bubble, line;
};

// ---- palette -----------------------------------------------------------------------------------

TEST_F(StampPaintingTest, FirstPaletteToWakeStaysTheInstanceWhileItLives) {
  ColorManager& first = MakePalette();
  EXPECT_TRUE(first.IsDecal);
  MakePalette();
  EXPECT_EQ(ColorManager::instance.Get(), &first);
  engine::DestroyImmediate(&first.Owner());
  ColorManager& third = MakePalette();
  EXPECT_EQ(ColorManager::instance.Get(), &third);
}

TEST_F(StampPaintingTest, ToolHighlightsFollowTheFlagsEveryFrame) {
  ColorManager& m = MakePalette();
  Frames(1);
  EXPECT_EQ(ButtonTint(m.DecalButton), ColorManager::YELLOW);
  EXPECT_EQ(ButtonTint(m.SprayButton), ColorManager::WHITE);
  m.BrushSpray();
  Frames(1);
  EXPECT_EQ(ButtonTint(m.SprayButton), ColorManager::YELLOW);
  EXPECT_EQ(ButtonTint(m.DecalButton), ColorManager::WHITE);
  m.IsEraser = true;  // other code setting a flag
  Frames(1);
  EXPECT_EQ(ButtonTint(m.EraserButton), ColorManager::YELLOW);
  EXPECT_EQ(ButtonTint(m.SprayButton), ColorManager::YELLOW);
}

TEST_F(StampPaintingTest, ColourChoiceTintsTheStampAndHighlightsOneImage) {
  ColorManager& m = MakePalette();
  const std::pair<void (*)(ColorManager&), Color> choices[] = {
      {[](ColorManager& c) { c.ColorRed(); }, {1, 0, 0, 1}},
      {[](ColorManager& c) { c.ColorYellow(); }, {1, 235 / 255.0f, 4 / 255.0f, 1}},
      {[](ColorManager& c) { c.ColorGreen(); }, {0, 1, 0, 1}},
      {[](ColorManager& c) { c.ColorBlue(); }, {0, 0, 1, 1}},
      {[](ColorManager& c) { c.ColorBlack(); }, {0, 0, 0, 1}},
      {[](ColorManager& c) { c.ColorCyan(); }, {0, 1, 1, 1}},
      {[](ColorManager& c) { c.ColorGray(); }, {0.5f, 0.5f, 0.5f, 1}},
      {[](ColorManager& c) { c.ColorMagenta(); }, {1, 0, 1, 1}},
      {[](ColorManager& c) { c.ColorWhite(); }, {1, 1, 1, 1}}};
  for (size_t i = 0; i < std::size(choices); ++i) {
    SCOPED_TRACE(i);
    choices[i].first(m);
    EXPECT_EQ(stamp->Root().GetComponent<engine::SpriteRenderer>()->color, choices[i].second);
    for (size_t j = 0; j < std::size(COLOR_IMAGES); ++j)
      EXPECT_EQ(Tint(m.*COLOR_IMAGES[j]), i == j ? ColorManager::YELLOW : ColorManager::WHITE);
  }
}

TEST_F(StampPaintingTest, SizeChoiceScalesTheStampAndLogsTheScale) {
  ColorManager& m = MakePalette();
  const std::pair<void (*)(ColorManager&), float> choices[] = {{[](ColorManager& c) { c.SizeTooSmall(); }, 0.03f},
                                                               {[](ColorManager& c) { c.SizeSmall(); }, 0.04f},
                                                               {[](ColorManager& c) { c.Sizemedium(); }, 0.05f},
                                                               {[](ColorManager& c) { c.SizeLarge(); }, 0.06f},
                                                               {[](ColorManager& c) { c.SizeTooLarge(); }, 0.07f}};
  for (size_t i = 0; i < std::size(choices); ++i) {
    SCOPED_TRACE(i);
    log.Clear();
    choices[i].first(m);
    float s = choices[i].second;
    EXPECT_EQ(stamp->Root().GetTransform().localScale(), (engine::Vec3{s, s, s}));
    EXPECT_EQ(log.Lines().back(), std::to_string(s).substr(0, 4));
    for (size_t j = 0; j < std::size(SIZE_IMAGES); ++j)
      EXPECT_EQ(Tint(m.*SIZE_IMAGES[j]), i == j ? ColorManager::YELLOW : ColorManager::WHITE);
  }
}

TEST_F(StampPaintingTest, ToolChoiceSwapsTheStampSpriteAndSetsOneFlag) {
  ColorManager& m = MakePalette();
  m.Spray = std::make_shared<engine::Sprite>(nullptr, engine::Rect(), Vec2{}, 100);
  m.Decal = std::make_shared<engine::Sprite>(nullptr, engine::Rect(), Vec2{}, 100);
  auto* r = stamp->Root().GetComponent<engine::SpriteRenderer>();
  m.BrushSpray();
  EXPECT_EQ(r->sprite, m.Spray);
  EXPECT_TRUE(m.IsSpray && !m.IsDecal && !m.IsEraser);
  m.BrushEraser();
  EXPECT_EQ(r->sprite, m.Spray);  // the eraser keeps the sprite
  EXPECT_TRUE(!m.IsSpray && !m.IsDecal && m.IsEraser);
  m.BrushDecal();
  EXPECT_EQ(r->sprite, m.Decal);
  EXPECT_TRUE(!m.IsSpray && m.IsDecal && !m.IsEraser);
}

// ---- stamping painter --------------------------------------------------------------------------

TEST_F(StampPaintingTest, HoldingStillInsideStacksOneStampPerFrameUnderTheStore) {
  MakePalette().ColorGreen();
  engine::SceneObject& store = MakeStore({5, 5, 0});
  game::Paint2D& area = MakeArea();
  Frames(1);
  EXPECT_EQ(area.Storer.Get(), &store);
  area.OnPointerEnter(At(ScreenOf({0.5f, -0.5f})));
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0.5f, -0.5f}));
  Frames(3);
  ASSERT_EQ(store.ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& s = store.GetChild(i);
    EXPECT_NEAR(s.GetTransform().position().x, 0.5f, 1e-4);
    EXPECT_NEAR(s.GetTransform().position().y, -0.5f, 1e-4);
    EXPECT_EQ(s.GetComponent<engine::SpriteRenderer>()->color, ColorManager::GREEN);
    EXPECT_EQ(s.tag, "Brush");
  }
}

TEST_F(StampPaintingTest, StampsOnlyInsideWhileHeldAndNotCarrying) {
  ColorManager& palette = MakePalette();
  engine::SceneObject& store = MakeStore({});
  game::Paint2D& area = MakeArea();
  Frames(1);
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0, 0}));
  Frames(2);
  EXPECT_EQ(store.ChildCount(), 0);  // not inside

  area.OnPointerEnter(At(ScreenOf({0, 0})));
  palette.IsGrab = true;
  Frames(2);
  EXPECT_EQ(store.ChildCount(), 0);  // an item is being carried

  palette.IsGrab = false;
  palette.BrushEraser();
  log.Clear();
  Frames(2);
  EXPECT_EQ(store.ChildCount(), 0);  // the eraser only counts bubbles
  EXPECT_EQ(log.Count("0"), 2u);

  palette.BrushSpray();
  Mouse(engine::InputEvent::Kind::MouseUp, ScreenOf({0, 0}));
  Frames(2);
  EXPECT_EQ(store.ChildCount(), 0);  // released
}

TEST_F(StampPaintingTest, LeavingWithTheDecalToolSplashesDropsInTheStampsColour) {
  MakePalette().ColorMagenta();
  MakeStore({});
  game::Paint2D& area = MakeArea();
  Frames(1);
  area.OnPointerEnter(At(ScreenOf({0, 0})));
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({1, 1}));
  Frames(1);
  area.OnPointerExit(At(ScreenOf({1, 1})));
  EXPECT_FALSE(area.inside);
  EXPECT_EQ(drop->Root().GetComponent<engine::ParticleSystem>()->startColor, ColorManager::MAGENTA);
  engine::SceneObject* splash = engine::Runtime::FindByName("Paint Drop");
  ASSERT_NE(splash, nullptr);
  EXPECT_NEAR(splash->GetTransform().position().x, 1, 1e-4);
  EXPECT_NEAR(splash->GetTransform().position().y, 1, 1e-4);
  EXPECT_EQ(splash->GetComponent<engine::ParticleSystem>()->startColor, ColorManager::MAGENTA);
}

TEST_F(StampPaintingTest, LeavingWithTheEraserBlowsSixBubblesAndClearsTheStampsLater) {
  ColorManager& palette = MakePalette();
  engine::SceneObject& store = MakeStore({});
  game::Paint2D& area = MakeArea();
  Frames(1);
  area.OnPointerEnter(At(ScreenOf({0, 0})));
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0, 0}));
  Frames(2);
  ASSERT_EQ(store.ChildCount(), 2);
  engine::SceneObject& sticker = engine::SceneObject::Create("Sticker");
  sticker.tag = "StickersPrefab";
  engine::Ref<engine::SceneObject> keptSticker = &sticker;

  palette.BrushEraser();
  area.OnPointerExit(At(ScreenOf({2, 0})));
  EXPECT_EQ(area.UpCount, 0);
  std::vector<Vec2> at;
  engine::Runtime::Get().VisitLoaded([&](engine::SceneObject& o) {
    if (o.name == "Bubble") at.push_back(o.GetTransform().position().xy());
  });
  EXPECT_EQ(at, (std::vector<Vec2>{{-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}));

  Mouse(engine::InputEvent::Kind::MouseUp, ScreenOf({2, 0}));
  Frames(3 * 60);  // three seconds
  EXPECT_EQ(store.ChildCount(), 2);
  EXPECT_TRUE(keptSticker);
  Frames(61 + 1);
  EXPECT_EQ(store.ChildCount(), 0);
  EXPECT_FALSE(keptSticker);
  EXPECT_EQ(engine::Runtime::FindByName("Bubble"), nullptr);  // the bubbles went with them
}

TEST_F(StampPaintingTest, LeavingWithoutHoldingHasNoEffect) {
  MakePalette();
  game::Paint2D& area = MakeArea();
  Frames(1);
  area.OnPointerEnter(At(ScreenOf({0, 0})));
  area.OnPointerExit(At(ScreenOf({2, 0})));
  EXPECT_EQ(engine::Runtime::FindByName("Paint Drop"), nullptr);
}

TEST_F(StampPaintingTest, ShowVarDestroysTheStoreEveryFrame) {
  MakePalette();
  engine::Ref<engine::SceneObject> store = &MakeStore({});
  game::Paint2D& area = MakeArea();
  area.ShowVar = true;
  Frames(1);
  EXPECT_FALSE(store);
  EXPECT_TRUE(log.Contains("Destroy"));
}

TEST_F(StampPaintingTest, PointerHooksWriteTheirNames) {
  game::Paint2D& area = MakeArea();
  engine::PointerEventData e = At({0, 0});
  using Hook = void (game::Paint2D::*)(const engine::PointerEventData&);
  const std::pair<Hook, const char*> hooks[] = {
      {&game::Paint2D::OnPointerDown, "Down"},   {&game::Paint2D::OnPointerClick, "Click"},
      {&game::Paint2D::OnPointerUp, "Up"},       {&game::Paint2D::OnBeginDrag, "BeginDrag"},
      {&game::Paint2D::OnDrag, "OnDrag"},        {&game::Paint2D::OnEndDrag, "EndDrag"},
      {&game::Paint2D::OnPointerEnter, "Enter"}, {&game::Paint2D::OnPointerExit, "Exit"}};
  for (auto [hook, text] : hooks) {
    log.Clear();
    (area.*hook)(e);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{text});
  }
}

// ---- lines -------------------------------------------------------------------------------------

TEST_F(StampPaintingTest, DrawLineStartsOnlyWhenPressedInsideAndGrowsOnDrag) {
  engine::SceneObject& o = engine::SceneObject::Create("Drawing Area");
  auto& d = o.AddComponent<game::DrawLine>();
  d.LinePrefab = line;
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({1, 0}));
  Frames(1);
  d.OnPointerEnter(At(ScreenOf({1, 0})));
  EXPECT_FALSE(d.CurrentLine);  // entered without a press
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({1, 0}));
  Frames(1);
  d.OnPointerDown(At(ScreenOf({1, 0})));
  ASSERT_TRUE(d.CurrentLine);
  EXPECT_EQ(d.CurrentLine->Parent(), nullptr);
  EXPECT_EQ(d.linerenderer->PositionCount(), 2);
  EXPECT_NEAR(d.linerenderer->GetPosition(1).x, 1, 1e-4);
  d.OnDrag(At(ScreenOf({1.5f, 0.5f})));
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);
  EXPECT_NEAR(d.linerenderer->GetPosition(2).y, 0.5f, 1e-4);
  EXPECT_EQ(d.fingerPositions.size(), 3u);

  d.OnPointerExit(At(ScreenOf({3, 0})));
  EXPECT_TRUE(d.fingerPositions.empty());
  d.OnDrag(At(ScreenOf({3, 0})));
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);  // outside: no growth
  engine::Ref<engine::SceneObject> first = d.CurrentLine;
  d.OnPointerEnter(At(ScreenOf({1, 0})));  // back in, still pressed: a new line
  EXPECT_NE(d.CurrentLine.Get(), first.Get());
  EXPECT_TRUE(first);
  d.OnPointerUp(At(ScreenOf({1, 0})));
  EXPECT_FALSE(d.Down);
}

TEST_F(StampPaintingTest, DrawLineNewStartsALineWhereItsColliderIsPressed) {
  engine::SceneObject& o = engine::SceneObject::Create("Line Pad");
  auto& d = o.AddComponent<game::DrawLineNew>();
  d.LinePrefab = line;
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({0.5f, 0.5f}));
  Frames(1);
  d.OnPointerHoverOver();
  EXPECT_FALSE(d.CurrentLine);
  EXPECT_TRUE(log.Contains("MouseOverMe"));
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0.5f, 0.5f}));
  Frames(1);
  d.OnPointerHoverOver();
  ASSERT_TRUE(d.linerenderer);
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);
  EXPECT_NEAR(d.linerenderer->GetPosition(2).x, 0.5f, 1e-4);
}

TEST_F(StampPaintingTest, BrushScriptJoinsEveryStrokeIntoOneLine) {
  engine::SceneObject& o = engine::SceneObject::Create("Brush Line");
  auto& lr = o.AddComponent<engine::LineRenderer>();
  auto& b = o.AddComponent<game::BrushScript>();
  Frames(1);
  EXPECT_EQ(b.VertexCount, 0);
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0, 0}));
  Frames(1);
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({1, 0}));
  Frames(2);
  Mouse(engine::InputEvent::Kind::MouseUp, ScreenOf({1, 0}));
  Frames(2);
  EXPECT_EQ(b.VertexCount, 4);  // pressed, two held frames, the release frame
  EXPECT_FALSE(b.MouseDown);
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({-1, 0}));
  Frames(1);
  EXPECT_EQ(b.VertexCount, 5);
  EXPECT_EQ(lr.PositionCount(), 5);
  EXPECT_NEAR(lr.GetPosition(1).x, 1, 1e-4);
  EXPECT_NEAR(lr.GetPosition(4).x, -1, 1e-4);
}

}  // namespace
