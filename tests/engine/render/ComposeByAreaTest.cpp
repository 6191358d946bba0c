// A sprite whose shader composes by area is composed again only over the texels that changed since
// its last composition, and the picture is the same as composing every pixel again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/TestShaders.h"

using namespace engine;
using namespace render_test;

namespace engine {
// Lets gtest print an area in a failed comparison. It stands in the engine namespace because the
// lookup goes by the argument's own namespace. The printed x1 and y1 are exclusive.
inline std::ostream& operator<<(std::ostream& os, const Texture::Area& a) {
  return os << "[" << a.x0 << ", " << a.y0 << ") - [" << a.x1 << ", " << a.y1 << ")";
}
}  // namespace engine

namespace {

constexpr int SIZE = 36;

// Every texel its own colour, so a picture read one texel off shows.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
  // With sides of 36 the largest product is 35 * 7 = 245, so neither red nor green wraps round in
  // its byte. A side above 37 would begin to repeat colours.
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel32(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 7), static_cast<uint8_t>(x ^ y), 255});
  t->filterMode = FilterMode::Point;
  t->Apply();
  return t;
}

// Members are public because the case functions reach them through a plain ComposeByAreaTest
// reference, which protected access would refuse even inside a test body.
class ComposeByAreaTest : public RenderTest {
 public:
  void SetUp() override {
    RenderTest::SetUp();
    texture = Pattern(SIZE, SIZE);
    buffer = MakeBuffer(SIZE, SIZE);
    renderer = &AddSprite("body", UnitSprite(texture), {});
    renderer->SetSharedMaterial(std::make_shared<Material>(OVERLAY_BY_AREA));
    // Restart runs this again on the same fixture object, so properties set by the previous case,
    // such as _OverlayTex_ST, must be dropped first.
    block.Clear();
    block.SetTexture("_MainTex", texture);
    block.SetTexture("_OverlayTex", buffer);
    renderer->SetPropertyBlock(block);
  }
  // A fresh engine and sprite.
  void Restart() {
    // gtest itself calls SetUp before the test body and TearDown after it, so tearing down first
    // keeps the calls paired.
    TearDown();
    SetUp();
  }
  static std::shared_ptr<RenderTexture> MakeBuffer(int w, int h) {
    auto b = std::make_shared<RenderTexture>(w, h);
    b->filterMode = FilterMode::Point;
    b->wrapMode = TextureWrapMode::Clamp;
    return b;
  }
  // Paints every pixel of the area (rows from the bottom), marking only it changed.
  static void Paint(RenderTexture& target, Texture::Area a, Color32 c) {
    // The span is indexed as the whole texture, not as the area: texel (3, 4) of a 36-wide target
    // is element 147. The loop does not clip, so the area must lie inside the target.
    std::span<Color32> px = target.MutablePixels(a);
    for (int y = a.y0; y < a.y1; ++y)
      for (int x = a.x0; x < a.x1; ++x) px[static_cast<size_t>(y) * target.Width() + x] = c;
  }
  std::vector<Color32> Composed() const {
    const RenderTexture* p = renderer->ComposedPicture();
    return p ? std::vector<Color32>(p->Pixels().begin(), p->Pixels().end()) : std::vector<Color32>{};
  }
  // The picture composed from scratch: any change of a material property recomposes everything.
  std::vector<Color32> ComposedWhole() {
    // The counter gives a value not used before in this fixture, so the material really changes on
    // each call.
    renderer->SharedMaterial()->SetFloat("_Whole", static_cast<float>(++_wholeCount));
    Frames(1);
    return Composed();
  }

  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> buffer;
  SpriteRenderer* renderer = nullptr;
  MaterialPropertyBlock block;

 private:
  int _wholeCount = 0;
};

// Areas are half-open and count from the lower-left corner of the composed picture, which is not
// the texture's corner when the sprite is only a part of it.
struct AreaCase {
  std::string name;
  // Run before the first composition.
  std::function<void(ComposeByAreaTest&)> prepare;
  // Run between two compositions.
  std::function<void(ComposeByAreaTest&)> change;
  // What the second composition writes; no composition at all when empty.
  Texture::Area written;
};

TEST_F(ComposeByAreaTest, ComposesOnlyWhatChangedAndMatchesAWholeComposition) {
  auto none = [](ComposeByAreaTest&) {};
  const Texture::Area whole{0, 0, SIZE, SIZE};
  auto partOfTexture = [](ComposeByAreaTest& t) {
    // The sprite covers texels 8 to 28 across and 4 to 28 up, so its picture is 20 by 24.
    t.renderer->sprite = Sprite::Create(t.texture, {8, 4, 20, 24}, {0.5f, 0.5f}, 20, "part");
  };
  const std::vector<AreaCase> cases = {
      {"a painted rectangle",
       none,
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {3, 4, 10, 9}, RED);
       },
       {3, 4, 10, 9}},
      {"a single pixel in a corner",
       none,
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {35, 0, 36, 1}, GREEN);
       },
       {35, 0, 36, 1}},
      {"two changes are joined",
       none,
       [](ComposeByAreaTest& t) {
         // The joined area is the bounding box, so it also takes in texels between the two
         // rectangles that nobody painted.
         Paint(*t.buffer, {1, 1, 3, 3}, RED);
         Paint(*t.buffer, {20, 30, 25, 33}, GREEN);
       },
       {1, 1, 25, 33}},
      {"an area beyond the texture is clipped",
       none,
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {30, 30, 36, 36}, BLUE);
         // Nothing is written through this span; it only marks an area that reaches past the edge
         // at 36.
         t.buffer->MutablePixels({30, 30, 50, 50});
       },
       {30, 30, 36, 36}},
      {"a copy of pixels that are already there",
       none,
       [](ComposeByAreaTest& t) {
         auto same = MakeBuffer(SIZE, SIZE);
         Graphics::Blit(*t.buffer, *same);
         Graphics::CopyTexture(*same, *t.buffer, {0, 0, SIZE, SIZE});
       },
       {}},
      {"a copy writes only the pixels that differ",
       none,
       [](ComposeByAreaTest& t) {
         auto scratch = MakeBuffer(SIZE, SIZE);
         Graphics::Blit(*t.buffer, *scratch);
         Paint(*scratch, {5, 6, 9, 8}, RED);
         Paint(*scratch, {12, 2, 13, 3}, GREEN);
         Graphics::CopyTexture(*scratch, *t.buffer, {0, 0, 20, 20});
       },
       {5, 2, 13, 8}},
      {"the sprite's texture, applied whole", none,
       [](ComposeByAreaTest& t) {
         t.texture->SetPixel32(4, 4, RED);
         t.texture->Apply();
       },
       whole},
      {"a property", none, [](ComposeByAreaTest& t) { t.renderer->SharedMaterial()->SetFloat("_Other", 1); }, whole},
      {"more changes than are remembered", none,
       [](ComposeByAreaTest& t) {
         // Runs one time more than CHANGE_HISTORY; the remainder keeps the column inside the
         // texture however long the history is.
         for (int i = 0; i <= Texture::CHANGE_HISTORY; ++i) Paint(*t.buffer, {i % SIZE, 0, i % SIZE + 1, 1}, RED);
       },
       whole},
      {"an overlay of another size",
       [](ComposeByAreaTest& t) {
         t.buffer = MakeBuffer(SIZE / 2, SIZE / 2);
         t.block.SetTexture("_OverlayTex", t.buffer);
         t.renderer->SetPropertyBlock(t.block);
       },
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {1, 1, 2, 2}, RED);
       },
       whole},
      {"an overlay with a scale and offset",
       [](ComposeByAreaTest& t) {
         // The offset shifts the overlay by a quarter, 9 of its 36 texels, so a painted rectangle
         // no longer lies at the same place in the picture.
         t.block.SetVector("_OverlayTex_ST", {1, 1, 0.25f, 0});
         t.renderer->SetPropertyBlock(t.block);
       },
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {1, 1, 2, 2}, RED);
       },
       whole},
      {"a sprite that is part of its texture",
       partOfTexture,
       [](ComposeByAreaTest& t) {
         // Less the sprite's corner (8, 4) this is {2, 6, 6, 8}. The next one becomes {17, 22, 22,
         // 27}, cut to {17, 22, 20, 24}, and the two join to {2, 6, 20, 24}.
         Paint(*t.buffer, {10, 10, 14, 12}, RED);
         Paint(*t.buffer, {25, 26, 30, 31}, GREEN);  // partly outside the sprite
       },
       {2, 6, 20, 24}},
      {"a painted rectangle wholly outside the sprite",
       partOfTexture,
       [](ComposeByAreaTest& t) {
         Paint(*t.buffer, {0, 0, 4, 4}, RED);
       },
       {}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Paint(*buffer, {8, 8, 30, 30}, {40, 200, 90, 128});
    c.prepare(*this);
    Frames(1);
    ASSERT_NE(renderer->ComposedPicture(), nullptr);
    int before = renderer->ComposeCount();
    // An impossible area, so that a value left by the first composition cannot pass for the second
    // one's.
    LastAreaWritten() = {-1, -1, -1, -1};
    c.change(*this);
    Frames(1);
    if (c.written.Empty()) {
      EXPECT_EQ(renderer->ComposeCount(), before);
    } else {
      EXPECT_EQ(renderer->ComposeCount(), before + 1);
      EXPECT_EQ(LastAreaWritten(), c.written);
    }
    // Copied before ComposedWhole, which composes again and would replace the picture; the count
    // checks above must precede it for the same reason.
    std::vector<Color32> incremental = Composed();
    EXPECT_TRUE(incremental == ComposedWhole()) << "the picture differs from a whole composition";
  }
}

TEST_F(ComposeByAreaTest, AShaderThatDoesNotComposeByAreaComposesEverything) {
  renderer->SetSharedMaterial(std::make_shared<Material>(OVERLAY));
  Frames(1);
  Paint(*buffer, {3, 3, 5, 5}, RED);
  Frames(1);
  EXPECT_EQ(renderer->ComposeCount(), 2);
  Draw();
  // The sprite is one unit wide and centred on the origin, so its corner is at -0.5 and this point
  // lies between texels 3 and 4, both painted.
  EXPECT_EQ(AtWorld({-0.5f + 4 / 36.0f, -0.5f + 4 / 36.0f}), RED);
  EXPECT_EQ(AtWorld({0, 0}), texture->GetPixel32(18, 18));
}

}  // namespace
