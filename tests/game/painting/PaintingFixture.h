// A headless engine with a camera, a private persistent-data folder and helpers that build painters,
// paintable sprites, textures and pointer input in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"
#include "game/painting/Brush.h"
#include "game/painting/PaintShader.h"
#include "game/painting/PaintSpriteShader.h"
#include "game/painting/Paintable.h"
#include "game/painting/SpritePaint.h"
#include "tests/support/EngineFixture.h"

namespace painting_test {

// The camera shows 100 screen pixels per world unit with the world origin at the screen's centre.
constexpr float PIXELS_PER_UNIT_ON_SCREEN = 100;
// Half of the 640 x 360 screen that Restart asks for; a different screen size needs this constant
// changed with it.
constexpr engine::Vec2 SCREEN_CENTRE{320, 180};

// Holds only for the camera BuildWorld sets up: world (1.6, 1.0) gives 320 + 160 and 180 + 100, so
// (480, 280).
inline engine::Vec2 ScreenOf(engine::Vec2 world) { return SCREEN_CENTRE + world * PIXELS_PER_UNIT_ON_SCREEN; }

inline std::shared_ptr<engine::Texture2D> MakeTexture(int w, int h, engine::Color32 fill, std::string name = "") {
  auto t = std::make_shared<engine::Texture2D>(w, h);
  // Widening w first makes the product a size_t rather than an int.
  std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h, fill);
  t->SetPixels32(pixels);
  t->Apply();
  t->name = std::move(name);
  return t;
}

class PaintingTest : public testing_support::EngineTest {
 protected:
  static constexpr engine::Color32 CLEAR{0, 0, 0, 0}, WHITE{255, 255, 255, 255}, RED{255, 0, 0, 255};

  void SetUp() override {
    EngineTest::SetUp();
    // mkdtemp overwrites the six X's in place, so the pattern is a mutable string and afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-painting-XXXXXX").string();
    // A failed assertion returns from SetUp here, leaving _root empty and no world built.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    dataDir = _root + "/data";
    engine::PersistentData::SetPath(dataDir);
    ResetStatics();
    BuildWorld();
  }
  void TearDown() override {
    engine::PictureWriter::Hold(false);
    // Writes must finish before the folder they go to is removed below, and any hold a test set is
    // lifted first so that the wait is not for held pictures.
    engine::PictureWriter::WaitForAll();
    ResetStatics();
    EngineTest::TearDown();
    engine::PersistentData::InjectWriteFault(engine::PersistentData::WriteFault::None);
    engine::PersistentData::SetPath("");
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    std::filesystem::remove_all(_root, ec);
  }
  // These statics outlive a runtime, so a flag or subscriber left by one world would otherwise
  // reach the next.
  static void ResetStatics() {
    game::SpritePaint::DECAL_SPRITE = false;
    game::SpritePaint::stopColoringMiniGame.Clear();
    engine::Input::Reset();
  }

  // Everything a test's engine holds goes with it; the stored pictures stay.
  void Restart() {
    ResetStatics();
    // The old runtime is destroyed before the new one is made; assigning alone would construct the
    // second while the first still lived. References to scene objects taken before this call must
    // not be used after it.
    runtime.reset();
    engine::PlatformOptions o;
    o.width = 640;
    o.height = 360;
    runtime = std::make_unique<engine::Runtime>(engine::CreateHeadlessPlatform(o));
    BuildWorld();
  }

  void BuildWorld() {
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.tag = engine::Camera::MAIN_CAMERA_TAG;
    cam.GetTransform().SetPosition({0, 0, -10});
    // Half the visible height in world units: 360 pixels over 3.6 units gives the 100 pixels per
    // unit that ScreenOf assumes.
    cam.AddComponent<engine::Camera>().orthographicSize = 1.8f;
    paintMaterial = std::make_shared<engine::Material>(game::PaintShader::NAME);
    spriteMaterial = std::make_shared<engine::Material>(game::PaintSpriteShader::NAME);
    // The paint material has to exist by now, because MakeBrush hands it to the brush; both
    // brushes share that one material.
    paintBrush = MakeBrush({1, 0, 0, 1}, 0.25f);
    stickerBrush = MakeBrush({1, 1, 1, 1}, 0.5f);
  }

  std::shared_ptr<game::Brush> MakeBrush(engine::Color color, float scale) {
    auto b = std::make_shared<game::Brush>();
    b->SetPaintMaterial(paintMaterial);
    b->SetBrushTexture(MakeTexture(4, 4, WHITE, "tip"));
    b->SetBrushColor(color);
    b->SetBrushScale(scale);
    return b;
  }

  // A 16 x 16 sprite of 1.6 world units with its pivot at the centre.
  game::Paintable& MakePaintable(const std::string& spriteName, engine::Vec3 position = {},
                                 engine::Color32 fill = WHITE, int size = 16) {
    engine::SceneObject& o = engine::SceneObject::Create("Paintable " + spriteName);
    o.GetTransform().SetPosition(position);
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    // The rect covers the whole texture at 10 texels per unit, so at the default size a sprite at
    // the origin spans 160 screen pixels, x 240 to 400 and y 100 to 260. A size of 32 doubles
    // that.
    r.sprite = engine::Sprite::Create(MakeTexture(size, size, fill, spriteName),
                                      engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                      {0.5f, 0.5f}, 10, spriteName);
    // Added last, so the renderer already has its sprite when this component arrives.
    return o.AddComponent<game::Paintable>();
  }

  // A painter over the given paintables, woken after its fields are set as a scene would set them.
  game::SpritePaint& MakePainter(std::vector<game::Paintable*> targets, bool preview = false) {
    engine::SceneObject& o = engine::SceneObject::Create("Painter");
    o.SetActive(false);
    auto& p = o.AddComponent<game::SpritePaint>();
    // The painter is given the fixture's own brushes, so a test can go on adjusting paintBrush
    // between strokes.
    p.paintBrush = paintBrush;
    p.stickerBrush = stickerBrush;
    p.paintMaterial = paintMaterial;
    p.spriteMaterial = spriteMaterial;
    p.showBrushPreview = preview;
    for (auto* t : targets) p.paintables.emplace_back(t);
    // Has to stay after the last field assignment, since activation is what wakes the painter.
    o.SetActive(true);
    return p;
  }

  // Takes screen pixels, so world points go through ScreenOf first; run a frame afterwards for the
  // event to be acted on.
  static void MouseDown(engine::Vec2 screen) {
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, screen, 0});
  }
  static void MouseUp(engine::Vec2 screen) {
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, screen, 0});
  }
  static void MouseMove(engine::Vec2 screen) {
    engine::Input::Push({engine::InputEvent::Kind::MouseMove, engine::Key::Unknown, screen, 0});
  }
  static void TouchDown(engine::Vec2 screen, float pressure) {
    engine::Input::Push({engine::InputEvent::Kind::TouchDown, engine::Key::Unknown, screen, 0, 0, pressure});
  }

  // Needs a buffer that already exists and x and y inside it, as nothing is checked here.
  static engine::Color32 BufferPixel(const game::Paintable& p, int x, int y) { return p.bufferTex->Row(y)[x]; }
  static int PaintedPixels(const engine::Texture& t) {
    int n = 0;
    // Counts by alpha alone: a pixel with alpha 1 adds one, while a coloured pixel with alpha 0
    // adds nothing.
    for (engine::Color32 c : t.Pixels()) n += c.a != 0;
    return n;
  }
  // Lets the pictures being written reach the disk and their completions run on the next frame.
  void AwaitWrites() {
    engine::PictureWriter::WaitForAll();
    Frames(1);
  }
  // Only builds the name, "cat" giving cat.png under dataDir; it does not tell whether the picture
  // exists.
  std::string PicturePath(const std::string& spriteName) const { return dataDir + "/" + spriteName + ".png"; }

  std::string dataDir;
  std::shared_ptr<engine::Material> paintMaterial, spriteMaterial;
  std::shared_ptr<game::Brush> paintBrush, stickerBrush;

 private:
  // Parent of dataDir; TearDown deletes it with everything inside.
  std::string _root;
};

}  // namespace painting_test
