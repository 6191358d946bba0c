// What the user-interface pass draws: images above the world in sibling order, masks, faded groups,
// sprites kept in aspect, text from the default font, and camera canvases that line up with the
// camera's world.
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& os, Pixel p) { return os << "(" << p.r << ", " << p.g << ", " << p.b << ")"; }
constexpr Pixel PR{255, 0, 0}, PG{0, 255, 0}, PB{0, 0, 255}, PK{0, 0, 0};

std::shared_ptr<Texture2D> Solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  t->filterMode = FilterMode::Point;
  t->Apply();
  return t;
}

class UIDrawTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto& o = SceneObject::Create("Main Camera");
    o.tag = "MainCamera";
    o.GetTransform().SetPosition({0, 0, -10});
    camera = &o.AddComponent<Camera>();
    camera->orthographicSize = 5;  // 36 pixels per world unit on 640x360
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void Draw() {
    Frames(1);
    ASSERT_TRUE(runtime->GetPlatform().ReadPixels(screen, width, height));
  }
  Pixel At(int x, int yFromBottom) const {
    const uint8_t* p = screen.data() + (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  RectTransform& Colored(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size, Color c) {
    auto& rt = Box(name, parent, at, size);
    rt.Owner().GetComponent<UIImage>()->color = c;
    return rt;
  }
  Camera* camera = nullptr;
  std::vector<uint8_t> screen;
  int width = 0, height = 0;
};

}  // namespace

TEST_F(UIDrawTest, ImagesDrawAboveTheWorldBackToFrontAndInsideMasks) {
  auto& sprite = SceneObject::Create("Sprite");
  sprite.AddComponent<SpriteRenderer>().sprite = Sprite::Create(Solid(36, 36, BLUE), {0, 0, 36, 36}, {0.5f, 0.5f}, 36);
  Canvas& canvas = MakeCanvas();
  auto& back = Colored("Back", canvas.Owner(), {0, 0}, {100, 100}, RED);
  Colored("Front", canvas.Owner(), {40, 0}, {40, 40}, GREEN);  // a later sibling, on top
  auto& mask = Box("Mask", canvas.Owner(), {-200, 0}, {40, 40});
  mask.Owner().GetComponent<UIImage>()->color = {0, 0, 0, 0};
  mask.Owner().AddComponent<RectMask2D>();
  Colored("Clipped", mask.Owner(), {20, 0}, {40, 40}, GREEN);
  Draw();
  EXPECT_EQ(At(320, 180), PR);  // over the world's blue sprite
  EXPECT_EQ(At(365, 180), PG);
  EXPECT_EQ(At(395, 180), PK);       // the front one ends at 380
  EXPECT_EQ(At(120 + 10, 180), PG);  // the part of the child inside its mask
  EXPECT_EQ(At(120 + 30, 180), PK);  // the part outside it
  back.Owner().AddComponent<CanvasGroup>().alpha = 0;
  Draw();
  EXPECT_EQ(At(320, 180), PB);  // the faded group shows the sprite below
}

TEST_F(UIDrawTest, SpritesStretchOrKeepTheirAspectAndRawImagesShowTextures) {
  Canvas& canvas = MakeCanvas();
  // A 2:1 sprite: left half red, right half green.
  auto tex = std::make_shared<Texture2D>(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, x < 2 ? RED : GREEN);
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  auto sprite = Sprite::Create(tex, {0, 0, 4, 2}, {0.5f, 0.5f}, 100);
  auto& stretched = Box("Stretched", canvas.Owner(), {-150, 0}, {100, 100});
  stretched.Owner().GetComponent<UIImage>()->sprite = sprite;
  auto& fitted = Box("Fitted", canvas.Owner(), {50, 0}, {100, 100});
  auto* image = fitted.Owner().GetComponent<UIImage>();
  image->sprite = sprite;
  image->preserveAspect = true;
  auto& raw = MakeRect("Raw", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {60, 60}, false);
  auto& rawImage = raw.Owner().AddComponent<RawImage>();
  rawImage.texture = Solid(2, 2, BLUE);
  Draw();
  EXPECT_EQ(At(170 - 45, 220), PR);  // stretched over the whole square
  EXPECT_EQ(At(170 + 45, 140), PG);
  EXPECT_EQ(At(370 - 45, 180 + 20), PR);  // fitted: 100 wide, 50 high, centred
  EXPECT_EQ(At(370 + 45, 180 - 20), PG);
  EXPECT_EQ(At(370, 180 + 30), PK);
  EXPECT_EQ(At(520, 180), PB);
  EXPECT_EQ(image->PreferredSize(), (Vec2{4, 2}));  // 100 pixels per unit, as the canvas reference
  image->SetNativeSize();
  EXPECT_EQ(fitted.size(), (Vec2{4, 2}));
}

TEST_F(UIDrawTest, TextIsDrawnWithTheDefaultFontAndMeasured) {
  Canvas& canvas = MakeCanvas({800, 600}, 0);  // 0.8 screen pixels per canvas unit
  auto& rt = MakeRect("Label", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}, false);
  auto& label = rt.Owner().AddComponent<Text>();
  label.text = "Vroom!";
  label.fontSize = 40;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = {1, 1, 0, 1};
  Draw();
  ASSERT_TRUE(label.RenderedTexture()) << (log.Lines().empty() ? "" : log.Lines().back());
  // Rasterised at the screen's size: 40 canvas units are 32 pixels.
  EXPECT_NEAR(label.RenderedTexture()->Height(), 32 * 1.2f, 32 * 0.4f);
  int lit = 0, left = 640, right = 0;
  for (int y = 140; y < 220; ++y)
    for (int x = 0; x < 640; ++x)
      if (Pixel p = At(x, y); p.r > 128 && p.g > 128 && p.b < 64) {
        ++lit;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(lit, 100);
  EXPECT_NEAR((left + right) / 2.0f, 320, 8);  // centred
  Vec2 one = label.PreferredSize();
  label.text = "Vroom! Vroom!";
  Vec2 two = label.PreferredSize();
  EXPECT_GT(two.x, one.x * 1.8f);
  EXPECT_NEAR(two.y, one.y, 1);
  // Too long for one line: wrapped at the rectangle's width, so taller.
  label.text = "Vroom vroom vroom vroom vroom vroom vroom vroom";
  EXPECT_GT(label.PreferredSize().y, one.y * 1.5f);
  EXPECT_FALSE(log.Contains("Font"));
}

// An outline rings the letters in its own colour, as wide as asked, under the letters; none at width 0.
TEST_F(UIDrawTest, AnOutlinedTextIsRingedInItsColourUnderTheLetters) {
  Canvas& canvas = MakeCanvas({640, 360}, 0);  // one pixel per canvas unit
  auto& rt = MakeRect("Label", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}, false);
  auto& label = rt.Owner().AddComponent<Text>();
  label.text = "88";
  label.fontSize = 60;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = {1, 1, 0, 1};
  auto count = [&](auto pick) {
    int n = 0;
    for (int y = 100; y < 260; ++y)
      for (int x = 200; x < 440; ++x)
        if (pick(At(x, y))) ++n;
    return n;
  };
  auto yellow = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 64; };
  auto blue = [](Pixel p) { return p.b > 200 && p.r < 64 && p.g < 64; };
  Draw();
  const int letters = count(yellow);
  ASSERT_GT(letters, 200);
  EXPECT_EQ(count(blue), 0);
  EXPECT_FALSE(label.RenderedOutline());

  label.outlineColor = {0, 0, 1, 1};
  label.outlineWidth = 4;
  Draw();
  ASSERT_TRUE(label.RenderedOutline());
  EXPECT_EQ(label.RenderedOutline()->Width(), label.RenderedTexture()->Width() + 8);
  EXPECT_NEAR(count(yellow), letters, letters / 20);  // the letters stay on top, whole
  const int ring = count(blue);
  EXPECT_GT(ring, letters / 2);
  // Wider asks for more.
  label.outlineWidth = 8;
  Draw();
  EXPECT_GT(count(blue), ring * 3 / 2);
  EXPECT_NEAR(count(yellow), letters, letters / 20);
}

TEST_F(UIDrawTest, AMissingFontIsReportedOnceAndDrawsNothing) {
  Canvas& canvas = MakeCanvas();
  auto& rt = MakeRect("Label", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}, false);
  auto& label = rt.Owner().AddComponent<Text>();
  label.font = std::make_shared<Font>(std::string(DD_FIXTURES) + "/no-such-font.otf");
  label.text = "Hello";
  Draw();
  Draw();
  EXPECT_FALSE(label.RenderedTexture());
  EXPECT_EQ(log.Count("no-such-font.otf: cannot open"), 1u);
  EXPECT_EQ(Font::Load(std::string(DD_FIXTURES) + "/no-such-font.otf"), nullptr);
}

// A text whose texture cannot be made (wider than a texture can be) is reported once, not every frame;
// a change is tried again.
TEST_F(UIDrawTest, TextTooLargeToDrawIsReportedOnce) {
  Canvas& canvas = MakeCanvas();
  auto& rt = MakeRect("Label", canvas.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}, false);
  auto& label = rt.Owner().AddComponent<Text>();
  label.horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  label.text = std::string(40, 'W');
  label.fontSize = 1000;
  for (int i = 0; i < 180; ++i) Draw();
  EXPECT_FALSE(label.RenderedTexture());
  size_t lines = log.Lines().size();
  EXPECT_EQ(lines, 1u) << log.Lines().back();
  label.text = std::string(41, 'W');
  for (int i = 0; i < 10; ++i) Draw();
  EXPECT_EQ(log.Lines().size(), 2u);
  label.fontSize = 20;
  Draw();
  EXPECT_TRUE(label.RenderedTexture());
}

TEST_F(UIDrawTest, ACameraCanvasLinesUpWithTheWorldItsCameraShows) {
  camera->GetTransform().SetPosition({3, 1, -10});
  Canvas& canvas = MakeCanvas({800, 600}, 1, CanvasRenderMode::ScreenSpaceCamera);
  canvas.planeDistance = 10;
  Frames(1);
  // The canvas fills the view: 600 canvas units high for 10 world units.
  auto corners = canvas.rectTransform().WorldCorners();
  EXPECT_NEAR(corners[0].x, 3 - 5 * 640.0f / 360, 1e-3f);
  EXPECT_NEAR(corners[2].y, 1 + 5, 1e-3f);
  EXPECT_NEAR(corners[0].z, 0, 1e-3f);
  // An icon placed at the world point under the pointer is drawn under the pointer.
  auto& icon = Colored("Icon", canvas.Owner(), {0, 0}, {30, 30}, GREEN);
  Vec2 pointer{500, 100};
  Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 10});
  icon.SetPosition({world.x, world.y, -10});
  Draw();
  EXPECT_EQ(At(500, 100), PG);
  EXPECT_EQ(At(500 + 20, 100), PK);  // 30 canvas units are 18 pixels
  Vec2 local;
  ASSERT_TRUE(icon.ScreenPointToLocalPoint(pointer + Vec2{6, 0}, local));
  EXPECT_NEAR(local.x, 10, 1e-2f);
  EXPECT_NEAR(canvas.WorldToScreen(icon.position()).x, 500, 1e-2f);
}
