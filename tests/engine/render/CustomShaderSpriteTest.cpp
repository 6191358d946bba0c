// Sprites drawn through a custom shader: the composed picture reaches the screen, and it is composed
// again only when one of the shader's inputs changed.
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/TestShaders.h"

using namespace engine;
using namespace render_test;

namespace {

// A paintable sprite as the painter sets it up: the sprite's texture, a transparent buffer laid over
// it through the overlay shader, inputs in the renderer's property set.
class CustomShaderSpriteTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    texture = SolidTexture(36, 36, BLUE);
    buffer = std::make_shared<RenderTexture>(36, 36);
    buffer->filterMode = FilterMode::Point;
    renderer = &AddSprite("body", UnitSprite(texture), {});
    renderer->SetSharedMaterial(std::make_shared<Material>(OVERLAY));
    block.SetTexture("_MainTex", texture);
    block.SetTexture("_OverlayTex", buffer);
    block.SetFloat("_OverlayOpacity", 1);
    renderer->SetPropertyBlock(block);
  }
  // Paints the lower-left quarter of the buffer.
  void PaintCorner(Color32 c) {
    auto px = buffer->MutablePixels();
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x) px[static_cast<size_t>(y) * 36 + x] = c;
  }

  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> buffer;
  SpriteRenderer* renderer = nullptr;
  MaterialPropertyBlock block;
};

TEST_F(CustomShaderSpriteTest, ShowsWhatTheShaderComposes) {
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
  PaintCorner(RED);
  Draw();
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), RED);
  EXPECT_EQ(AtWorld({0.25f, 0.25f}), BLUE);
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), BLUE);
}

TEST_F(CustomShaderSpriteTest, ComposesAgainOnlyWhenAnInputChanged) {
  Draw();
  Frames(5);
  EXPECT_EQ(renderer->ComposeCount(), 1);
  // The same values applied again are no change.
  renderer->SetPropertyBlock(block);
  Frames(2);
  EXPECT_EQ(renderer->ComposeCount(), 1);

  PaintCorner(RED);  // the buffer's pixels
  Frames(2);
  EXPECT_EQ(renderer->ComposeCount(), 2);
  block.SetFloat("_OverlayOpacity", 0);  // a property of the set
  renderer->SetPropertyBlock(block);
  Draw();
  EXPECT_EQ(renderer->ComposeCount(), 3);
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
  renderer->SharedMaterial()->SetFloat("_Unused", 1);  // a property of the material
  Frames(1);
  EXPECT_EQ(renderer->ComposeCount(), 4);
  for (int y = 0; y < 36; ++y) texture->SetPixel32(0, y, GREEN);  // the sprite's texture
  texture->Apply();
  Frames(1);
  EXPECT_EQ(renderer->ComposeCount(), 5);
  renderer->color = {1, 1, 1, 0.5f};  // the tint is applied while drawing, not composed
  Frames(1);
  EXPECT_EQ(renderer->ComposeCount(), 5);
}

TEST_F(CustomShaderSpriteTest, TintAppliesToTheComposedPicture) {
  renderer->color = {0, 0, 0, 1};
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), BLACK);
  renderer->color = {1, 1, 1, 1};
  renderer->flipX = true;
  PaintCorner(RED);
  Draw();
  EXPECT_EQ(AtWorld({0.25f, -0.25f}), RED);
  EXPECT_EQ(AtWorld({-0.25f, -0.25f}), BLUE);
}

TEST_F(CustomShaderSpriteTest, PaintCopiedIntoTheBufferShowsAtOnce) {
  // The painter's commit: a scratch copy written back into the buffer.
  auto scratch = RenderTexture::GetTemporary(36, 36);
  Graphics::Blit(*buffer, *scratch);
  scratch->Fill(GREEN);
  Graphics::Blit(*scratch, *buffer);
  RenderTexture::ReleaseTemporary(scratch);
  Draw();
  EXPECT_EQ(AtWorld({0, 0}), GREEN);
}

TEST_F(CustomShaderSpriteTest, AtlasSpriteSamplesItsOwnRectangle) {
  // A 72x36 atlas: blue left, green right; the sprite is the right half.
  auto atlas = std::make_shared<Texture2D>(72, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 72; ++x) atlas->SetPixel32(x, y, x < 36 ? BLUE : GREEN);
  atlas->filterMode = FilterMode::Point;
  atlas->Apply();
  renderer->sprite = Sprite::Create(atlas, {36, 0, 36, 36}, {0.5f, 0.5f}, 36, "right");
  MaterialPropertyBlock none;
  renderer->SetPropertyBlock(none);
  Draw();
  EXPECT_EQ(AtWorld({-0.4f, 0}), GREEN);
  EXPECT_EQ(AtWorld({0.4f, 0}), GREEN);
}

}  // namespace
