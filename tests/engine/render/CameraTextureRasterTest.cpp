// A camera drawing into a texture on the software-drawn screen: the engine raster writes the
// texture's pixels as the renderer would, and a camera showing what only the renderer draws (a turned
// sprite) is drawn by the renderer, without losing what a camera that does not clear drew before.
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace render_test {
namespace {

using engine::Color32;

class CameraTextureRasterTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::SceneObject& o = engine::SceneObject::Create("Picture Camera");
    o.GetTransform().SetPosition({0, 0, -10});
    picture = &o.AddComponent<engine::Camera>();
    picture->orthographicSize = 2;
    picture->depth = -1;
    picture->backgroundColor = {0.2f, 0.4f, 0.6f, 0.5f};
    picture->targetTexture = std::make_shared<engine::RenderTexture>(128, 64);
    auto tex = std::make_shared<engine::Texture2D>(36, 36);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 36; ++x)
        tex->SetPixel32(
            x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 7), 90, static_cast<uint8_t>(x * 7 + 3)});
    tex->Apply();
    sprite = UnitSprite(tex);
    AddSprite("plain", sprite, {-1.3f, 0.2f}).color = {1, 0.5f, 0.25f, 0.8f};
    AddSprite("stretched", sprite, {0.9f, -0.4f}).Owner().GetTransform().SetLocalScale({1.7f, 0.6f, 1});
  }
  // The picture camera's pixels after a frame drawn with or without the engine raster.
  std::vector<Color32> Picture(bool engineRaster) {
    runtime->System<engine::RenderSystem>().UseEngineRaster(engineRaster);
    Frames(1);
    auto px = picture->targetTexture->Pixels();
    return {px.begin(), px.end()};
  }

  engine::Camera* picture = nullptr;
  std::shared_ptr<engine::Sprite> sprite;
};

TEST_F(CameraTextureRasterTest, RasterWritesWhatTheRendererWould) {
  std::vector<Color32> sdl = Picture(false);
  EXPECT_EQ(Picture(true), sdl);
  EXPECT_NE(sdl[32 * 128 + 40], (Color32{51, 102, 153, 128})) << "the sprites are in the picture";
}

TEST_F(CameraTextureRasterTest, TurnedSpriteLeavesTheCameraToTheRenderer) {
  AddSprite("turned", sprite, {0, 0}).Owner().GetTransform().SetEulerAngles({0, 0, 30});
  std::vector<Color32> sdl = Picture(false);
  EXPECT_EQ(Picture(true), sdl);
  EXPECT_EQ(Picture(true), sdl) << "and again while the renderer keeps the camera";
}

TEST_F(CameraTextureRasterTest, CameraThatDoesNotClearKeepsEarlierPixelsWhenLeftToTheRenderer) {
  picture->clearFlags = engine::CameraClearFlags::Nothing;
  // What the texture held before: the sprites are drawn over it, by the raster or the renderer.
  picture->targetTexture->Fill({10, 200, 30, 255});
  std::vector<Color32> sdl = Picture(false);
  picture->targetTexture->Fill({10, 200, 30, 255});
  EXPECT_EQ(Picture(true), sdl);

  AddSprite("turned", sprite, {0, 0}).Owner().GetTransform().SetEulerAngles({0, 0, 30});
  picture->targetTexture->Fill({10, 200, 30, 255});
  sdl = Picture(false);
  picture->targetTexture->Fill({10, 200, 30, 255});
  EXPECT_EQ(Picture(true), sdl);
}

}  // namespace
}  // namespace render_test
