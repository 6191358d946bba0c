// The stamping painter, its palette and the line drawers, driven by pointer hooks and held input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/painting/BrushScript.h"
#include "game/painting/ColorManager.h"
#include "game/painting/CrayonTool.h"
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

// Builds a prefab in code. The tag is set before the root is moved into the template, which owns
// it afterwards; later changes go through Root().
std::shared_ptr<engine::ObjectTemplate> MakeTemplate(const std::string& name, const std::string& tag) {
  auto root = engine::SceneObject::CreatePrototype(name);
  root->tag = tag;
  return std::make_shared<engine::ObjectTemplate>(std::move(root));
}

// The fixture supplies four prefabs and helpers that build a palette, paint areas and pointer
// input. The stamp prefab links the parts: the palette writes colour, size and sprite into it, and
// the painter makes copies of it. Some tests send pointer events through a canvas, others call the
// hooks directly.
class StampPaintingTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runtime->System<engine::UISystem>();
    engine::Input::Reset();
    // The palette instance and the input state are static and outlive a test. An instance left
    // over would keep this test's palette from becoming the current one.
    ColorManager::instance.Reset();
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    cam.GetTransform().SetPosition({0, 0, -10});
    // Half the view is 1.8 units high, which matches 180 of the screen's 360 pixels and gives the
    // 100 pixels a unit that ScreenOf uses.
    cam.AddComponent<engine::Camera>().orthographicSize = 1.8f;

    stamp = MakeTemplate("Stamp", "Brush");
    stamp->Root().AddComponent<engine::SpriteRenderer>();
    drop = MakeTemplate("Paint Drop", "Untagged");
    drop->Root().AddComponent<engine::ParticleSystem>();
    bubble = MakeTemplate("Bubble", "Untagged");
    line = MakeTemplate("Line", "Untagged");
    // The line prefab starts with two points, so a new line can place both at the spot where it
    // begins.
    line->Root().AddComponent<engine::LineRenderer>().SetPositionCount(2);
  }
  void TearDown() override {
    // The static state is cleared while the engine is still up.
    ColorManager::instance.Reset();
    engine::Input::Reset();
    EngineTest::TearDown();
  }

  engine::UIImage& Image(const std::string& name) {
    return engine::SceneObject::Create(name).AddComponent<engine::UIImage>();
  }
  ColorManager& MakePalette() {
    engine::SceneObject& o = engine::SceneObject::Create("Palette");
    // Kept inactive until its buttons, images and prefab are assigned, so waking does not find
    // empty fields.
    o.SetActive(false);
    auto& m = o.AddComponent<ColorManager>();
    // Pointers to members let one loop build each button and store it in the matching field. The
    // image sits on the button's own object, where the highlight is read.
    for (auto [field, name] :
         {std::pair{&ColorManager::SprayButton, "Spray"}, std::pair{&ColorManager::DecalButton, "Decal"},
          std::pair{&ColorManager::EraserButton, "Eraser"}, std::pair{&ColorManager::CrayonButton, "Crayon"}}) {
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
  // A painter without a canvas, for tests that call the hooks themselves or just run its updates.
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
  // The painter finds its store by this tag, so the store is made before the first frame runs.
  static engine::SceneObject& MakeStore(engine::Vec3 at) {
    engine::SceneObject& s = engine::SceneObject::Create("Drawing Store");
    s.tag = game::Paint2D::STORE_TAG;
    s.GetTransform().SetPosition(at);
    return s;
  }
  static void Mouse(engine::InputEvent::Kind kind, Vec2 screen) {
    engine::Input::Push({kind, engine::Key::Unknown, screen, 0});
  }
  // The primary pointer as a child moves it: a finger, or the mouse, which is over a place before it
  // presses there.
  struct Pointer {
    const char* name;
    bool touch;
  };
  static constexpr Pointer POINTERS[] = {{"touch", true}, {"mouse", false}};
  static void Press(const Pointer& p, Vec2 screen) {
    using Kind = engine::InputEvent::Kind;
    if (p.touch) {
      engine::Input::Push({Kind::TouchDown, engine::Key::Unknown, screen, 0, 1, 1});
      return;
    }
    Mouse(Kind::MouseMove, screen);
    Mouse(Kind::MouseDown, screen);
  }
  static void Drag(const Pointer& p, Vec2 screen) {
    using Kind = engine::InputEvent::Kind;
    engine::Input::Push({p.touch ? Kind::TouchMove : Kind::MouseMove, engine::Key::Unknown, screen, 0, 1, 1});
  }
  static void Lift(const Pointer& p, Vec2 screen) {
    using Kind = engine::InputEvent::Kind;
    engine::Input::Push({p.touch ? Kind::TouchUp : Kind::MouseUp, engine::Key::Unknown, screen, 0, 1, 1});
  }
  // A fresh engine for the next case of a table.
  void NewRun() {
    // Objects, references and prefabs from before this call are gone afterwards, so each round of
    // a table has to build its own.
    TearDown();
    SetUp();
  }
  // An invisible 300 x 200 element in the middle of the canvas that takes the pointer; inactive, for
  // its components to be added first.
  static engine::SceneObject& AreaElement(const std::string& name, engine::SceneObject& canvas) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &canvas);
    o.SetActive(false);
    auto& rt = engine::RectTransform::Ensure(o);
    rt.SetAnchorMin({0.5f, 0.5f});
    rt.SetAnchorMax({0.5f, 0.5f});
    rt.SetSizeDelta({300, 200});
    // Alpha 0 hides the element but leaves an image for the pointer to hit.
    o.AddComponent<engine::UIImage>().color = {1, 1, 1, 0};
    return o;
  }
  // The stamping painter on the area element of a 1:1 overlay canvas.
  game::Paint2D& MakeAreaOnCanvas() {
    engine::SceneObject& c = engine::SceneObject::Create("Canvas");
    c.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    engine::SceneObject& o = AreaElement("Paint Area", c);
    auto& p = o.AddComponent<game::Paint2D>();
    p.BrushPrefab = stamp;
    p.PaintDropPrefab = drop;
    p.BubblePrefab = bubble;
    o.SetActive(true);
    // The layout is computed now, so the first pointer event is tested against the element's real
    // rectangle.
    engine::Canvas::ForceUpdateCanvases();
    // Kept so that a test can put a second area on the same canvas.
    canvasObject = &c;
    return p;
  }
  engine::Ref<engine::SceneObject> canvasObject;
  // Event data with just a position, for calling hooks without the event system.
  static engine::PointerEventData At(Vec2 screen) {
    engine::PointerEventData e;
    e.position = screen;
    return e;
  }
  static Color Tint(const engine::Ref<engine::UIImage>& i) { return i->color; }
  static Color ButtonTint(const engine::Ref<engine::Button>& b) { return b->GetComponent<engine::UIImage>()->color; }

  // The order has to match the tables of choices in the colour and size tests, which compare by
  // index.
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
  // The decal tool is chosen from the start, so tests that pick no tool are stamping.
  EXPECT_TRUE(first.IsDecal);
  MakePalette();
  // The second palette leaves the first in charge. After the first is destroyed the place is free,
  // and the third palette takes it.
  EXPECT_EQ(ColorManager::instance.Get(), &first);
  engine::DestroyImmediate(&first.Owner());
  ColorManager& third = MakePalette();
  EXPECT_EQ(ColorManager::instance.Get(), &third);
}

TEST_F(StampPaintingTest, ToolHighlightsFollowTheFlagsEveryFrame) {
  ColorManager& m = MakePalette();
  // Tool highlights are set during a frame and not by the choice itself, so a frame runs before
  // each check.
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
  // Spray is still set, so two buttons are lit: each highlight follows its own flag, and writing a
  // flag directly does not clear the others.
  EXPECT_EQ(ButtonTint(m.SprayButton), ColorManager::YELLOW);
}

TEST_F(StampPaintingTest, ColourChoiceTintsTheStampAndHighlightsOneImage) {
  ColorManager& m = MakePalette();
  // Lambdas that capture nothing convert to plain function pointers, so the calls can sit in a
  // table beside the colour they should give.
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
    // The colour goes into the prefab itself, so stamps made later take it over.
    EXPECT_EQ(stamp->Root().GetComponent<engine::SpriteRenderer>()->color, choices[i].second);
    // No frame has run since the choice: unlike the tool buttons, the colour images change at
    // once, and the previous one goes back to white.
    for (size_t j = 0; j < std::size(COLOR_IMAGES); ++j)
      EXPECT_EQ(Tint(m.*COLOR_IMAGES[j]), i == j ? ColorManager::YELLOW : ColorManager::WHITE);
  }
}

TEST_F(StampPaintingTest, SizeChoiceScalesTheStampAndLogsTheScale) {
  ColorManager& m = MakePalette();
  const std::pair<void (*)(ColorManager&), float> choices[] = {{[](ColorManager& c) { c.SizeTooSmall(); }, 0.04f},
                                                               {[](ColorManager& c) { c.SizeSmall(); }, 0.07f},
                                                               {[](ColorManager& c) { c.Sizemedium(); }, 0.11f},
                                                               {[](ColorManager& c) { c.SizeLarge(); }, 0.16f},
                                                               {[](ColorManager& c) { c.SizeTooLarge(); }, 0.21f}};
  for (size_t i = 0; i < std::size(choices); ++i) {
    SCOPED_TRACE(i);
    log.Clear();
    choices[i].first(m);
    float s = choices[i].second;
    EXPECT_EQ(stamp->Root().GetTransform().localScale(), (engine::Vec3{s, s, s}));
    // std::to_string gives six decimals, such as 0.040000, and the first four characters are the
    // logged text 0.04.
    EXPECT_EQ(log.Lines().back(), std::to_string(s).substr(0, 4));
    for (size_t j = 0; j < std::size(SIZE_IMAGES); ++j)
      EXPECT_EQ(Tint(m.*SIZE_IMAGES[j]), i == j ? ColorManager::YELLOW : ColorManager::WHITE);
  }
}

TEST_F(StampPaintingTest, ToolChoiceSwapsTheStampSpriteAndSetsOneFlag) {
  ColorManager& m = MakePalette();
  // Sprites without a texture are enough, since the test compares which object is set and nothing
  // is drawn from them.
  m.Spray = std::make_shared<engine::Sprite>(nullptr, engine::Rect(), Vec2{}, 100);
  m.Decal = std::make_shared<engine::Sprite>(nullptr, engine::Rect(), Vec2{}, 100);
  auto* r = stamp->Root().GetComponent<engine::SpriteRenderer>();
  m.BrushSpray();
  EXPECT_EQ(r->sprite, m.Spray);
  EXPECT_TRUE(m.IsSpray && !m.IsDecal && !m.IsEraser);
  m.BrushEraser();
  EXPECT_EQ(r->sprite, m.Spray);  // the eraser keeps the sprite
  EXPECT_TRUE(!m.IsSpray && !m.IsDecal && m.IsEraser);
  m.BrushCrayon();
  EXPECT_EQ(r->sprite, m.Spray);  // the crayon draws lines; the stamp stays as it was
  EXPECT_TRUE(!m.IsSpray && !m.IsDecal && !m.IsEraser && m.IsCrayon);
  // The flags change at once, but the button colours need a frame.
  Frames(1);
  EXPECT_EQ(ButtonTint(m.CrayonButton), ColorManager::YELLOW);
  EXPECT_EQ(ButtonTint(m.EraserButton), ColorManager::WHITE);
  m.BrushDecal();
  EXPECT_EQ(r->sprite, m.Decal);
  EXPECT_TRUE(!m.IsSpray && m.IsDecal && !m.IsEraser && !m.IsCrayon);
}

// ---- stamping painter --------------------------------------------------------------------------

// Through the pointer event system, with a finger and with the mouse: the paint area is a 300 x 200
// element in the middle of a 1:1 canvas, world (-1.5, -1) to (1.5, 1).

TEST_F(StampPaintingTest, HoldingStillInsideStacksOneStampPerFrameUnderTheStore) {
  for (const Pointer& p : POINTERS) {
    SCOPED_TRACE(p.name);
    NewRun();
    MakePalette().ColorGreen();
    engine::SceneObject& store = MakeStore({5, 5, 0});
    game::Paint2D& area = MakeAreaOnCanvas();
    // The painter needs a frame to find its store before the first stamp can go there.
    Frames(1);
    EXPECT_EQ(area.Storer.Get(), &store);
    Press(p, ScreenOf({0.5f, -0.5f}));
    // The pointer does not move. Stamping follows the frames for which it is held, so three frames
    // give three stamps on one spot.
    Frames(3);
    Lift(p, ScreenOf({0.5f, -0.5f}));
    Frames(3);
    ASSERT_EQ(store.ChildCount(), 3);  // one a frame while held, none once lifted
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& s = store.GetChild(i);
      EXPECT_NEAR(s.GetTransform().position().x, 0.5f, 1e-4);
      EXPECT_NEAR(s.GetTransform().position().y, -0.5f, 1e-4);
      // Each stamp carries the colour the palette wrote into the prefab before it was copied.
      EXPECT_EQ(s.GetComponent<engine::SpriteRenderer>()->color, ColorManager::GREEN);
      EXPECT_EQ(s.tag, "Brush");
    }
  }
}

TEST_F(StampPaintingTest, StampsOnlyInsideWhileHeldAndNotCarrying) {
  for (const Pointer& p : POINTERS) {
    SCOPED_TRACE(p.name);
    NewRun();
    ColorManager& palette = MakePalette();
    engine::SceneObject& store = MakeStore({});
    MakeAreaOnCanvas();
    Frames(1);
    // The area ends at x = 1.5, so a press at 2.5 starts outside it.
    Press(p, ScreenOf({2.5f, 0}));  // beside the area
    Frames(2);
    EXPECT_EQ(store.ChildCount(), 0);
    Lift(p, ScreenOf({2.5f, 0}));
    Frames(1);

    palette.IsGrab = true;  // an item is being carried
    // This press lasts through both remaining steps, so clearing the grab flag and choosing the
    // eraser take effect without a new press.
    Press(p, ScreenOf({0, 0}));
    Frames(2);
    EXPECT_EQ(store.ChildCount(), 0);

    palette.IsGrab = false;
    palette.BrushEraser();
    // Cleared so that the count below covers exactly the two eraser frames, each of which logs a
    // bubble count of 0.
    log.Clear();
    Frames(2);
    EXPECT_EQ(store.ChildCount(), 0);  // the eraser only counts bubbles
    EXPECT_EQ(log.Count("0"), 2u);
    Lift(p, ScreenOf({0, 0}));
    Frames(1);
  }
}

TEST_F(StampPaintingTest, LiftingInsideTheAreaHasNoExitEffect) {
  for (const Pointer& p : POINTERS) {
    // The eraser's exit effect differs from the decal's, so a lift inside is tried with both.
    for (bool eraser : {false, true}) {
      SCOPED_TRACE(std::string(p.name) + (eraser ? " eraser" : " decal"));
      NewRun();
      ColorManager& palette = MakePalette();
      engine::SceneObject& store = MakeStore({});
      MakeAreaOnCanvas();
      Frames(1);
      Press(p, ScreenOf({0, 0}));
      Frames(1);
      Lift(p, ScreenOf({0, 0}));
      Frames(1);
      // The first tap uses the decal tool in either case, so the eraser has a stamp it could
      // wrongly clear.
      ASSERT_EQ(store.ChildCount(), 1);
      if (eraser) palette.BrushEraser();
      // A tap, then a short stroke, both lifted inside.
      Press(p, ScreenOf({-0.5f, 0}));
      Frames(1);
      Lift(p, ScreenOf({-0.5f, 0}));
      Frames(1);
      Press(p, ScreenOf({0.5f, 0.5f}));
      Frames(1);
      Drag(p, ScreenOf({1, 0.5f}));
      Frames(1);
      Lift(p, ScreenOf({1, 0.5f}));
      // Five seconds is longer than the delay after which the eraser's exit effect clears the
      // stamps, so a clearing that was wrongly started would have happened by now.
      Frames(5 * 60);
      EXPECT_EQ(engine::Runtime::FindByName("Paint Drop"), nullptr);
      EXPECT_EQ(engine::Runtime::FindByName("Bubble"), nullptr);
      // The decal tool leaves four: the first tap, the second tap, and two frames of the short
      // stroke. With the eraser the first one remains alone.
      EXPECT_EQ(store.ChildCount(), eraser ? 1 : 4);  // nothing cleared
    }
  }
}

TEST_F(StampPaintingTest, DraggingOutWithTheDecalToolSplashesDropsInTheStampsColour) {
  for (const Pointer& p : POINTERS) {
    SCOPED_TRACE(p.name);
    NewRun();
    MakePalette().ColorMagenta();
    MakeStore({});
    game::Paint2D& area = MakeAreaOnCanvas();
    Frames(1);
    Press(p, ScreenOf({1, 0.5f}));
    Frames(1);
    Drag(p, ScreenOf({2, 0.5f}));  // out across the right edge
    Frames(1);
    EXPECT_FALSE(area.inside);
    // The prefab is tinted as well as the copy, because the copy takes its colour from the prefab.
    EXPECT_EQ(drop->Root().GetComponent<engine::ParticleSystem>()->startColor, ColorManager::MAGENTA);
    std::vector<engine::SceneObject*> splashes;
    // Goes through the loaded objects to count the splashes, since a search by name would not
    // reveal a second one.
    engine::Runtime::Get().VisitLoaded([&](engine::SceneObject& o) {
      if (o.name == "Paint Drop") splashes.push_back(&o);
    });
    ASSERT_EQ(splashes.size(), 1u);
    // The splash appears where the pointer is after leaving, not at the edge it crossed.
    EXPECT_NEAR(splashes[0]->GetTransform().position().x, 2, 1e-4);
    EXPECT_NEAR(splashes[0]->GetTransform().position().y, 0.5f, 1e-4);
    EXPECT_EQ(splashes[0]->GetComponent<engine::ParticleSystem>()->startColor, ColorManager::MAGENTA);
    Lift(p, ScreenOf({2, 0.5f}));
    Frames(1);
  }
}

TEST_F(StampPaintingTest, DraggingOutWithTheEraserBlowsSixBubblesThatGoWithTheStamps) {
  for (const Pointer& p : POINTERS) {
    SCOPED_TRACE(p.name);
    NewRun();
    ColorManager& palette = MakePalette();
    engine::SceneObject& store = MakeStore({});
    game::Paint2D& area = MakeAreaOnCanvas();
    Frames(1);
    Press(p, ScreenOf({0, 0}));
    Frames(2);
    ASSERT_EQ(store.ChildCount(), 2);
    // Not a child of the store, so its tag is what marks it for removal together with the stamps.
    engine::SceneObject& sticker = engine::SceneObject::Create("Sticker");
    sticker.tag = "StickersPrefab";
    engine::Ref<engine::SceneObject> keptSticker = &sticker;

    palette.BrushEraser();
    Drag(p, ScreenOf({2, 0}));
    Frames(1);
    EXPECT_EQ(area.UpCount, 0);
    std::vector<Vec2> at;
    engine::Runtime::Get().VisitLoaded([&](engine::SceneObject& o) {
      if (o.name == "Bubble") at.push_back(o.GetTransform().position().xy());
    });
    // Six bubbles, one unit apart in a row at height 3, whatever the exit point. Comparing vectors
    // also fixes the order in which they are visited.
    EXPECT_EQ(at, (std::vector<Vec2>{{-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    // Lifting outside does not cancel the clearing that leaving the area has started.
    Lift(p, ScreenOf({2, 0}));
    Frames(3 * 60);  // three seconds
    EXPECT_EQ(store.ChildCount(), 2);
    EXPECT_TRUE(keptSticker);
    // With the 181 frames since the exit this makes 243, just past four seconds at 60 frames a
    // second, while the check after three seconds found everything in place.
    Frames(61 + 1);
    EXPECT_EQ(store.ChildCount(), 0);
    EXPECT_FALSE(keptSticker);
    EXPECT_EQ(engine::Runtime::FindByName("Bubble"), nullptr);  // popped and gone with them
  }
}

TEST_F(StampPaintingTest, AMouseLeavingWithoutItsButtonHasNoEffect) {
  MakePalette();
  MakeStore({});
  game::Paint2D& area = MakeAreaOnCanvas();
  Frames(1);
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({0, 0}));
  Frames(1);
  // Hovering alone counts as inside, so the missing splash below comes from the button being up
  // and not from the pointer never having entered.
  EXPECT_TRUE(area.inside);
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({2, 0}));
  Frames(1);
  EXPECT_FALSE(area.inside);
  EXPECT_EQ(engine::Runtime::FindByName("Paint Drop"), nullptr);
}

TEST_F(StampPaintingTest, ShowVarDestroysTheStoreEveryFrame) {
  MakePalette();
  // A Ref, because the store is destroyed while the test still holds on to it.
  engine::Ref<engine::SceneObject> store = &MakeStore({});
  game::Paint2D& area = MakeArea();
  area.ShowVar = true;
  Frames(1);
  EXPECT_FALSE(store);
  EXPECT_TRUE(log.Contains("Destroy"));
}

TEST_F(StampPaintingTest, PointerHooksWriteTheirNames) {
  // No palette exists here, so each hook has to run without one.
  game::Paint2D& area = MakeArea();
  engine::PointerEventData e = At({0, 0});
  using Hook = void (game::Paint2D::*)(const engine::PointerEventData&);
  // Member function pointers let one loop call the eight hooks with the same event.
  const std::pair<Hook, const char*> hooks[] = {
      {&game::Paint2D::OnPointerDown, "Down"},   {&game::Paint2D::OnPointerClick, "Click"},
      {&game::Paint2D::OnPointerUp, "Up"},       {&game::Paint2D::OnBeginDrag, "BeginDrag"},
      {&game::Paint2D::OnDrag, "OnDrag"},        {&game::Paint2D::OnEndDrag, "EndDrag"},
      {&game::Paint2D::OnPointerEnter, "Enter"}, {&game::Paint2D::OnPointerExit, "Exit"}};
  for (auto [hook, text] : hooks) {
    log.Clear();
    (area.*hook)(e);
    // The whole log is compared, so a hook that writes anything beyond its name fails too.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{text});
  }
}

TEST_F(StampPaintingTest, TheCrayonDrawsLinesInTheChosenColourAndSizeOnlyWhileChosen) {
  for (const Pointer& p : POINTERS) {
    SCOPED_TRACE(p.name);
    NewRun();
    ColorManager& palette = MakePalette();
    engine::SceneObject& store = MakeStore({});
    MakeAreaOnCanvas();
    // The crayon's own area lies over the stamp area; the crayon tool shows it while it is chosen.
    engine::SceneObject& crayonArea = AreaElement("Crayon Area", *canvasObject);
    // The area is still inactive, as AreaElement leaves it, so the prefab is set before the
    // component wakes.
    crayonArea.AddComponent<game::DrawLine>().LinePrefab = line;
    // From here on the tool switches the area on and off; the test only reads its state.
    palette.Owner().AddComponent<game::CrayonTool>().drawingArea = &crayonArea;
    // Looked up anew on each call, so lines added since the last check are counted.
    auto lines = [] {
      std::vector<engine::LineRenderer*> found;
      engine::Runtime::Get().VisitLoaded([&](engine::SceneObject& o) {
        if (o.name == "Line") found.push_back(o.GetComponent<engine::LineRenderer>());
      });
      return found;
    };

    palette.BrushCrayon();
    palette.ColorBlue();
    palette.SizeTooLarge();
    // The crayon tool needs a frame to show its area; a press before that would land on the stamp
    // area.
    Frames(1);
    EXPECT_TRUE(crayonArea.ActiveSelf());
    EXPECT_TRUE(palette.IsCrayon && !palette.IsDecal && !palette.IsSpray && !palette.IsEraser);
    Press(p, ScreenOf({-1, 0}));
    Frames(1);
    // The drag goes one step a frame, along an arc whose points are far enough apart to add to the
    // line.
    for (Vec2 at : {Vec2{-0.5f, 0.3f}, Vec2{0, 0.5f}, Vec2{0.5f, 0.3f}, Vec2{1, 0}}) {
      Drag(p, ScreenOf(at));
      Frames(1);
    }
    Lift(p, ScreenOf({1, 0}));
    Frames(1);
    ASSERT_EQ(lines().size(), 1u);
    engine::LineRenderer& drawn = *lines()[0];
    EXPECT_GE(drawn.PositionCount(), 4);
    EXPECT_NEAR(drawn.GetPosition(drawn.PositionCount() - 1).x, 1, 1e-4);
    EXPECT_EQ(drawn.startColor, ColorManager::BLUE);
    // The line's width is four times the chosen stamp scale: 0.21 * 4 = 0.84.
    EXPECT_NEAR(drawn.startWidth, 0.21f * 4, 1e-5);
    EXPECT_EQ(store.ChildCount(), 0);  // no stamps under a crayon

    palette.BrushDecal();  // back to stamps: the crayon's area goes, strokes stamp again
    Frames(1);
    EXPECT_FALSE(crayonArea.ActiveSelf());
    Press(p, ScreenOf({0, 0}));
    Frames(2);
    Lift(p, ScreenOf({0, 0}));
    Frames(1);
    // The stroke with the decal tool adds no second line, while its two held frames give the two
    // stamps counted next.
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(store.ChildCount(), 2);
  }
}

// ---- lines -------------------------------------------------------------------------------------

TEST_F(StampPaintingTest, DrawLineStartsOnlyWhenPressedInsideAndGrowsOnDrag) {
  // There is no canvas, so the test calls the hooks itself. Whether the pointer is pressed still
  // comes from the engine's input, which is why events are pushed and a frame is run before the
  // hooks.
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
  // The line is a root object and not a child of the drawing area.
  EXPECT_EQ(d.CurrentLine->Parent(), nullptr);
  // A new line has two points, both at the press, so the first drag adds the third.
  EXPECT_EQ(d.linerenderer->PositionCount(), 2);
  EXPECT_NEAR(d.linerenderer->GetPosition(1).x, 1, 1e-4);
  d.OnDrag(At(ScreenOf({1.5f, 0.5f})));
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);
  EXPECT_NEAR(d.linerenderer->GetPosition(2).y, 0.5f, 1e-4);
  EXPECT_EQ(d.fingerPositions.size(), 3u);

  d.OnPointerExit(At(ScreenOf({3, 0})));
  // Leaving ends the line by clearing the recorded positions; the drawn line itself stays as it
  // is.
  EXPECT_TRUE(d.fingerPositions.empty());
  d.OnDrag(At(ScreenOf({3, 0})));
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);  // outside: no growth
  // Kept in a Ref to check below that starting a new line does not destroy the finished one.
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
  // Hovering without a press writes the log line but starts no line.
  d.OnPointerHoverOver();
  EXPECT_FALSE(d.CurrentLine);
  EXPECT_TRUE(log.Contains("MouseOverMe"));
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0.5f, 0.5f}));
  Frames(1);
  d.OnPointerHoverOver();
  ASSERT_TRUE(d.linerenderer);
  // The two points the line starts with and one more added under the held pointer.
  EXPECT_EQ(d.linerenderer->PositionCount(), 3);
  EXPECT_NEAR(d.linerenderer->GetPosition(2).x, 0.5f, 1e-4);
}

TEST_F(StampPaintingTest, BrushScriptJoinsEveryStrokeIntoOneLine) {
  engine::SceneObject& o = engine::SceneObject::Create("Brush Line");
  auto& lr = o.AddComponent<engine::LineRenderer>();
  auto& b = o.AddComponent<game::BrushScript>();
  Frames(1);
  // A frame without a press adds no point.
  EXPECT_EQ(b.VertexCount, 0);
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({0, 0}));
  Frames(1);
  Mouse(engine::InputEvent::Kind::MouseMove, ScreenOf({1, 0}));
  // Points are added for each held frame, not for each movement, so the second frame adds one at
  // the same place.
  Frames(2);
  Mouse(engine::InputEvent::Kind::MouseUp, ScreenOf({1, 0}));
  // The frame that sees the release still adds a point; the one after it does not.
  Frames(2);
  EXPECT_EQ(b.VertexCount, 4);  // pressed, two held frames, the release frame
  EXPECT_FALSE(b.MouseDown);
  Mouse(engine::InputEvent::Kind::MouseDown, ScreenOf({-1, 0}));
  Frames(1);
  // A new press appends to the same line, so its point gets index 4 and is joined to the end of
  // the previous stroke.
  EXPECT_EQ(b.VertexCount, 5);
  EXPECT_EQ(lr.PositionCount(), 5);
  // Index 0 is the press at the origin, so index 1 is the first frame after the move to x = 1.
  EXPECT_NEAR(lr.GetPosition(1).x, 1, 1e-4);
  EXPECT_NEAR(lr.GetPosition(4).x, -1, 1e-4);
}

}  // namespace
