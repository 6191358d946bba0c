// The sprite painter end to end in a headless engine: where stamps land, modes, previews, stickers,
// pressure and the stored pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PictureWriter.h"
#include "game/painting/DebugSpritePaint.h"
#include "tests/game/painting/PaintingFixture.h"

namespace painting_test {
namespace {

using engine::Color32;

// Collects the coordinates of the texels with any alpha. Comparing sets checks where paint landed
// as well as how much there is, and a failure prints the coordinates.
std::set<std::pair<int, int>> PaintedAt(const engine::Texture& t) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x)
      if (t.Row(y)[x].a != 0) out.insert({x, y});
  return out;
}

// The upper bounds are exclusive: Block(6, 6, 10, 10) covers columns and rows 6 to 9, which is 16
// texels.
std::set<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
  std::set<std::pair<int, int>> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.insert({x, y});
  return out;
}

// Adds nothing to the shared fixture beyond a suite name. The numbers below rest on 10 texels per
// world unit: a 16 x 16 sprite at the origin spans -0.8 to 0.8, and world x falls on texel 8 +
// 10x.
class SpritePaintTest : public PaintingTest {};

TEST_F(SpritePaintTest, StampLandsUnderThePointerInTheSpritesOwnSpace) {
  // Pixels counted from the bottom-left of the 16 x 16 buffer; the brush covers 4 x 4 of them.
  struct Case {
    const char* name;
    engine::Vec3 position;
    engine::Vec3 euler;
    float scale;
    engine::Vec2 pointerWorld;
    std::set<std::pair<int, int>> expected;
  };
  // The pointer is taken into the sprite's own space, and the brush reaches 2 texels to each side.
  // Moved: 1.8 - 1 = 0.8 is the right edge, texel 16, so half the stamp is cut off and columns 14
  // and 15 remain. Turned: undoing 90 degrees takes (0, -0.4) to (-0.4, 0), texel 4, columns 2 to
  // 5. Scaled: 0.8 / 2 = 0.4 is texel 12, columns 10 to 13.
  const Case cases[] = {
      {"centre", {}, {}, 1, {0, 0}, Block(6, 6, 10, 10)},
      {"bottom-left corner", {}, {}, 1, {-0.8f, -0.8f}, Block(0, 0, 2, 2)},
      {"moved sprite", {1, 0.5f, 0}, {}, 1, {1.8f, 0.5f}, Block(14, 6, 16, 10)},
      {"turned a quarter", {}, {0, 0, 90}, 1, {0, -0.4f}, Block(2, 6, 6, 10)},
      {"scaled twice", {}, {}, 2, {0.8f, 0}, Block(10, 6, 14, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Paintable& p = MakePaintable("car");
    p.GetTransform().SetPosition(c.position);
    p.GetTransform().SetLocalEulerAngles(c.euler);
    p.GetTransform().SetLocalScale({c.scale, c.scale, 1});
    game::SpritePaint& painter = MakePainter({&p});
    // Choosing a brush is required; a painter without one ignores the pointer.
    painter.UpdatePaintBrush();
    MouseDown(ScreenOf(c.pointerWorld));
    Frames(1);
    EXPECT_EQ(PaintedAt(*p.bufferTex), c.expected);
    MouseUp(ScreenOf(c.pointerWorld));
    Frames(1);
    // Both objects go before the next case, so that an earlier painter does not react to the next
    // press.
    engine::DestroyImmediate(&p.Owner());
    engine::DestroyImmediate(&painter.Owner());
  }
}

TEST_F(SpritePaintTest, AFastStrokeIsOneSolidLineAndANewPressStartsAfresh) {
  // 32 x 32 texels over 3.2 world units; the brush is a quarter of that, 8 texels across.
  game::Paintable& p = MakePaintable("car", {}, WHITE, 32);
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  auto paintedAt = [&](int x, int y) { return p.bufferTex->Row(y)[x].a != 0; };
  // Across the whole sprite between two frames.
  MouseDown(ScreenOf({-1.2f, 0}));
  // The press gets a frame of its own, which gives the stroke a starting point before the pointer
  // jumps.
  Frames(1);
  MouseMove(ScreenOf({1.2f, 0}));
  Frames(1);
  // The two stamps are centred on columns 4 and 28 and cover 0 to 7 and 24 to 31. Columns 8 to 23
  // are filled only if the painter draws the way between them.
  for (int x = 4; x < 28; ++x) EXPECT_TRUE(paintedAt(x, 16)) << "gap at column " << x;
  // Lifted and put down elsewhere: no line between where it was lifted and where it came down.
  MouseUp(ScreenOf({1.2f, 0}));
  Frames(1);
  MouseDown(ScreenOf({-1.2f, 1.2f}));
  Frames(1);
  // A second position in the new stroke, so a line drawn from a stale earlier position would also
  // be caught on this frame.
  MouseMove(ScreenOf({-1.0f, 1.2f}));
  Frames(1);
  EXPECT_TRUE(paintedAt(4, 28));
  // Texel (16, 22) is the midpoint between the lift at (28, 16) and the new press at (4, 28),
  // where a wrongly joined line would pass.
  EXPECT_FALSE(paintedAt(16, 22));
}

TEST_F(SpritePaintTest, PointerHeldOutsideEverySpriteStampsButChangesNothing) {
  game::Paintable& a = MakePaintable("a", {-1, 0, 0});
  game::Paintable& b = MakePaintable("b", {1, 0, 0});
  game::SpritePaint& painter = MakePainter({&a, &b});
  painter.UpdatePaintBrush();
  // The sprites reach up to y = 0.8, so this point lies above both of them.
  MouseDown(ScreenOf({0, 1.5f}));
  // The version grows when material properties are written, which reveals a stamp that leaves no
  // paint.
  uint64_t before = paintMaterial->Properties().Version();
  Frames(3);
  EXPECT_GT(paintMaterial->Properties().Version(), before);  // the stamp ran
  EXPECT_EQ(a.PaintableRenderer()->ComposeCount(), 1) << "a stamp that changes nothing composes nothing";
  // The normalised position is not clamped to the sprite: 0.5 + 1.5 / 1.6 is about 1.44.
  EXPECT_GT(painter.normalizedBrushPosition.y, 1);
  EXPECT_EQ(PaintedPixels(*a.bufferTex), 0);
  EXPECT_EQ(PaintedPixels(*b.bufferTex), 0);
}

TEST_F(SpritePaintTest, NothingIsPaintedUntilABrushIsChosenAndAfterPaintingStops) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  // The button stays down for the rest of the test, so each later change comes from the painter's
  // state and not from a new press.
  MouseDown(SCREEN_CENTRE);
  Frames(2);
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 0);

  // Choosing a brush also has to wake a painter whose object was switched off.
  painter.Owner().SetActive(false);
  painter.UpdatePaintBrush();
  EXPECT_TRUE(painter.Owner().ActiveSelf());
  EXPECT_EQ(painter.CurrentBrush(), paintBrush);
  Frames(1);
  // One frame of the held pointer leaves one 4 x 4 stamp.
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 16);

  // Switches the painter's object off, which stops its updates although the button is still down.
  painter.OnPaintWorkComepled();
  EXPECT_FALSE(painter.Owner().ActiveSelf());
  MouseMove(ScreenOf({-0.5f, 0}));
  Frames(2);
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 16);  // the paint stays, nothing new lands
}

TEST_F(SpritePaintTest, PreviewFollowsThePointerWithoutChangingTheBuffer) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p}, /*preview=*/true);
  painter.UpdatePaintBrush();
  MouseMove(SCREEN_CENTRE);
  Frames(2);
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 0);
  // The overlay texture in the property block is what the sprite shader shows. While hovering it
  // is a separate texture with the stamp in it, so the buffer stays empty.
  auto shown = p.propertyBlock.GetTexture("_OverlayTex");
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, p.bufferTex);
  EXPECT_EQ(PaintedPixels(*shown), 16);

  MouseDown(SCREEN_CENTRE);
  Frames(1);
  // Pressing puts the real buffer back on show; a leftover preview texture would hide later paint.
  EXPECT_EQ(p.propertyBlock.GetTexture("_OverlayTex"), p.bufferTex);
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 16);
}

TEST_F(SpritePaintTest, DroppedStickerLandsOnTheFirstPaintableOnly) {
  // Both paintables sit at the same place, so the pointer is over both and only their order
  // decides which one gets the sticker.
  game::Paintable& first = MakePaintable("first");
  game::Paintable& second = MakePaintable("second");
  game::SpritePaint& painter = MakePainter({&first, &second});
  painter.UpdateStickerBrush();
  EXPECT_TRUE(painter.UseAsDecal());
  MouseMove(SCREEN_CENTRE);
  Frames(1);
  EXPECT_EQ(PaintedPixels(*first.bufferTex), 0);  // no request, no preview

  // A static flag serves as a request for one sticker. The painter clears it in the frame that
  // places the sticker, so the next frame adds none.
  game::SpritePaint::DECAL_SPRITE = true;
  Frames(1);
  EXPECT_FALSE(game::SpritePaint::DECAL_SPRITE);
  // The sticker covers 64 of the buffer's 256 texels, against 16 for the paint brush.
  EXPECT_EQ(PaintedPixels(*first.bufferTex), 64);
  EXPECT_EQ(PaintedPixels(*second.bufferTex), 0);
  Frames(1);
  EXPECT_EQ(PaintedPixels(*first.bufferTex), 64);
}

TEST_F(SpritePaintTest, OpacityIsThePressureOfTheFirstTouchAndFullWithAMouse) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  TouchDown(SCREEN_CENTRE, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(paintBrush->BrushOpacity(), 0.5f);
  EXPECT_FLOAT_EQ(paintMaterial->GetFloat("_BrushOpacity"), 0.5f);
  // Half pressure becomes the alpha of the paint: 0.5 * 255 = 127.5, stored as 128.
  EXPECT_EQ(BufferPixel(p, 8, 8), (Color32{255, 0, 0, 128}));

  // Clears the touch, so the mouse is the one pointer left and its full opacity applies.
  engine::Input::Reset();
  MouseDown(ScreenOf({-0.5f, 0}));
  Frames(1);
  EXPECT_FLOAT_EQ(paintBrush->BrushOpacity(), 1.0f);
  // World x -0.5 is texel 8 - 5 = 3, outside the first stamp's columns 6 to 9, so the
  // half-transparent paint does not mix in.
  EXPECT_EQ(BufferPixel(p, 3, 8), RED);
}

TEST_F(SpritePaintTest, BrushWritesEveryStampInputIntoThePaintMaterial) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  // Rotation and eraser are set to values other than the ones a plain stamp would use, so a
  // property that is not passed on shows up.
  paintBrush->SetBrushRotation(30);
  paintBrush->SetUseEraser(1);
  painter.UpdatePaintBrush();
  MouseDown(ScreenOf({0.4f, -0.4f}));
  Frames(1);
  engine::Vec4 at = paintMaterial->GetVector("_BrushPosition");
  // Position is passed as a fraction of the sprite: 0.5 + 0.4 / 1.6 = 0.75 across and 0.5 - 0.4 /
  // 1.6 = 0.25 up.
  EXPECT_NEAR(at.x, 0.75f, 1e-4);
  EXPECT_NEAR(at.y, 0.25f, 1e-4);
  EXPECT_EQ(at.z, 0);
  EXPECT_FLOAT_EQ(paintMaterial->GetFloat("_BrushScale"), 0.25f);
  EXPECT_FLOAT_EQ(paintMaterial->GetFloat("_BrushRotation"), 30);
  EXPECT_FLOAT_EQ(paintMaterial->GetFloat("_UseEraser"), 1);
  EXPECT_EQ(paintMaterial->GetColor("_BrushColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(paintMaterial->GetTexture("_BrushTex"), paintBrush->BrushTexture());
  EXPECT_EQ(paintMaterial->GetTexture("_BufferTex"), p.bufferTex);
  engine::Mat4 m = paintMaterial->GetMatrix("_TRSMatrix");
  // The matrix scales by the inverse of the brush scale, 1 / 0.25 = 4, and turns by 30 degrees, so
  // its first column starts with about 3.46 and 2.
  EXPECT_NEAR(m(0, 0), std::cos(30 * engine::DEG2RAD) * 4, 1e-4);
  EXPECT_NEAR(m(1, 0), std::sin(30 * engine::DEG2RAD) * 4, 1e-4);
  // The matrix carries no translation across; the place of the stamp goes through _BrushPosition.
  EXPECT_FLOAT_EQ(m(0, 3), 0);
}

TEST_F(SpritePaintTest, SetupSizesTheBufferAndFeedsTheSpriteShader) {
  game::Paintable& plain = MakePaintable("plain");
  game::Paintable& outlined = MakePaintable("outlined", {}, WHITE, 32);
  // The border has to be assigned before the painter is made, because set-up is what copies it
  // into the property block.
  outlined.borderTexture = MakeTexture(32, 32, {0, 0, 0, 255});
  game::SpritePaint& painter = MakePainter({&plain, &outlined});
  EXPECT_EQ(outlined.texWidth, 32);
  EXPECT_EQ(outlined.bufferTex->Width(), 32);
  EXPECT_EQ(outlined.bufferTex->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(outlined.bufferTex->wrapMode, engine::TextureWrapMode::Clamp);
  // A new buffer starts fully transparent, so the sprite shows unchanged until something is
  // painted.
  EXPECT_EQ(PaintedPixels(*outlined.bufferTex), 0);
  EXPECT_EQ(plain.PaintableRenderer()->SharedMaterial(), spriteMaterial);
  EXPECT_EQ(plain.propertyBlock.GetTexture("_MainTex"), plain.PaintableSprite()->GetTexture());
  // Without a border texture the opacity is zero and the texture property stays unset, so the
  // shader input says plainly that there is no border.
  EXPECT_FLOAT_EQ(plain.propertyBlock.GetFloat("_BorderOpacity"), 0);
  EXPECT_FALSE(plain.propertyBlock.HasProperty("_BorderTex"));
  EXPECT_FLOAT_EQ(outlined.propertyBlock.GetFloat("_BorderOpacity"), 1);
  EXPECT_EQ(outlined.propertyBlock.GetTexture("_BorderTex"), outlined.borderTexture);
  ASSERT_EQ(painter.spriteBounds.size(), 2u);
  // One entry per paintable, in the painter's order, as left, bottom, right, top: 32 texels at 10
  // a unit are 3.2 units wide, so 1.6 to each side.
  EXPECT_EQ(painter.spriteBounds[1], (engine::Vec4{-1.6f, -1.6f, 1.6f, 1.6f}));
}

TEST_F(SpritePaintTest, PaintShowsOnTheSpriteOnScreen) {
  game::Paintable& p = MakePaintable("car", {}, {0, 0, 255, 255});
  // The border is clear except for a 2 x 2 block inside the area the stamp will cover, so one
  // picture shows sprite, paint and border in turn.
  p.borderTexture = MakeTexture(16, 16, CLEAR);
  for (int y : {8, 9})
    for (int x : {8, 9}) p.borderTexture->SetPixel32(x, y, {0, 0, 0, 255});
  p.borderTexture->Apply();
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(2);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(runtime->GetPlatform().ReadPixels(rgba, w, h));
  auto screen = [&](engine::Vec2 world) {
    engine::Vec2 s = ScreenOf(world);
    // ScreenOf counts y from the bottom while the pixels read back start at the top row, so the
    // row is flipped before the index is scaled to 4 bytes a pixel.
    size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<int>(s.x)) * 4;
    return Color32{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  };
  // Checked at the middle of 2 x 2 buffer pixels, so a renderer that rounds texel edges either way agrees.
  EXPECT_EQ(screen({-0.1f, -0.1f}), RED);                       // paint over the sprite
  // World 0.1 is the corner shared by texels 8 and 9, the middle of the border block. The point at
  // (-0.6, 0.6) is near texel (2, 14), outside the stamp.
  EXPECT_EQ(screen({0.1f, 0.1f}), (Color32{0, 0, 0, 255}));     // the border over the paint
  EXPECT_EQ(screen({-0.6f, 0.6f}), (Color32{0, 0, 255, 255}));  // the sprite itself
}

// ---- stored pictures ---------------------------------------------------------------------------

TEST_F(SpritePaintTest, SavedPictureComesBackAfterARestart) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  int raised = 0;
  bool fileWhenRaised = false;
  // The handler looks for the file at the moment it is called, so an event raised too early is
  // caught even if the file arrives later.
  game::SpritePaint::stopColoringMiniGame.Add([&] {
    ++raised;
    fileWhenRaised = engine::PersistentData::FileExists(PicturePath("car"));
  });
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(1);
  // A copy of the pixels, because the buffer belongs to a paintable that does not outlast the
  // restart.
  std::vector<Color32> painted(p.bufferTex->Pixels().begin(), p.bufferTex->Pixels().end());
  // With the writer held, the frames that follow give the event every chance to fire too early.
  engine::PictureWriter::Hold(true);
  painter.SavePaintablesToFile();
  Frames(2);
  EXPECT_EQ(raised, 0);  // the picture is not on disk yet
  engine::PictureWriter::Hold(false);
  AwaitWrites();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(fileWhenRaised);  // announced once the picture is on disk
  EXPECT_TRUE(log.Contains(PicturePath("car")));

  auto bytes = engine::PersistentData::ReadAllBytes(PicturePath("car"));
  ASSERT_TRUE(bytes);
  auto image = engine::ImageCodec::Decode(*bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 16);

  // From here on the earlier paintable and painter are not used; the stored file is the one link
  // to the new ones.
  Restart();
  game::Paintable& again = MakePaintable("car");
  MakePainter({&again});
  // The whole buffer is compared, colour and alpha, so the picture has to survive encoding without
  // loss.
  EXPECT_TRUE(std::equal(painted.begin(), painted.end(), again.bufferTex->Pixels().begin()));
}

TEST_F(SpritePaintTest, PictureIsFoundByAnyPaintableWhoseSpriteHasTheSameName) {
  game::Paintable& p = MakePaintable("body");
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(1);
  p.SaveAsPng();
  AwaitWrites();

  // Position and colour differ from the paintable that saved; the sprite's name alone picks the
  // file.
  game::Paintable& elsewhere = MakePaintable("body", {5, 5, 0}, {0, 255, 0, 255});
  game::Paintable& other = MakePaintable("wheel", {5, 5, 0});
  MakePainter({&elsewhere, &other});
  // The paint returns to the same texels, because it is stored in the sprite's space and not by
  // its place in the world.
  EXPECT_EQ(PaintedAt(*elsewhere.bufferTex), Block(6, 6, 10, 10));
  EXPECT_EQ(PaintedPixels(*other.bufferTex), 0);
}

TEST_F(SpritePaintTest, SettingUpAgainDropsUnsavedPaint) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(1);
  // The picture is fixed at this call; the stroke that follows is not part of it. Nothing awaits
  // the write, so the set-up below must get the picture even if it is still pending.
  p.SaveAsPng();
  MouseMove(ScreenOf({-0.5f, -0.5f}));
  Frames(1);
  // Two separate stamps make 32 texels at most, so a higher count needs the line between them.
  EXPECT_GT(PaintedPixels(*p.bufferTex), 32);  // the stroke's second stamp and the way to it
  auto oldBuffer = p.bufferTex;

  painter.SetupPaintables();
  EXPECT_NE(p.bufferTex, oldBuffer);
  // Just the saved stamp is left. Set-up makes a new buffer and loads the stored picture into it,
  // which drops the second stamp.
  EXPECT_EQ(PaintedAt(*p.bufferTex), Block(6, 6, 10, 10));
}

// A stored picture that cannot be used is moved aside whole, so painting and saving again does not
// destroy it; the painting starts empty.
TEST_F(SpritePaintTest, AStoredPictureThatCannotBeUsedIsKeptAsideFromTheNextSave) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The eight bytes that open every PNG file, so the cases built on them look like a PNG until
  // more is examined.
  const std::string signature = "\x89PNG\r\n\x1a\n";
  // The last case puts the largest allowed number of bytes after the signature, which makes it 8
  // bytes too long. It would not decode either, so the expected reason shows that size is checked
  // first.
  const Case cases[] = {
      {"not a picture", "not a picture at all", "is not a picture"},
      {"damaged PNG", signature + std::string(200, 'x'), "is not a picture"},
      {"larger than a 16 x 16 PNG can be", signature + std::string(engine::ImageCodec::MaxPngBytes(16, 16), '\0'),
       "is larger than a picture of its size can be"},
  };
  engine::PersistentData::CreateDirectory(dataDir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    // The copy kept from the previous case is removed, so the one checked below comes from this
    // case.
    std::filesystem::remove(PicturePath("car") + ".corrupt");
    // The file has to be in place before the painter is made, since set-up is what loads it.
    ASSERT_TRUE(engine::PersistentData::WriteAllText(PicturePath("car"), c.bytes));
    game::Paintable& p = MakePaintable("car");
    game::SpritePaint& painter = MakePainter({&p});
    EXPECT_EQ(PaintedPixels(*p.bufferTex), 0);
    EXPECT_TRUE(log.Contains(std::string("the stored picture ") + PicturePath("car") + " " + c.reason + "; kept as " +
                             PicturePath("car") + ".corrupt"))
        << log.Lines().back();
    painter.SavePaintablesToFile();
    engine::PictureWriter::WaitForAll();
    // The old bytes must survive a save under the original name, which writes a new picture there.
    EXPECT_EQ(engine::PersistentData::ReadAllText(PicturePath("car") + ".corrupt"), c.bytes);
    EXPECT_TRUE(engine::PersistentData::FileExists(PicturePath("car")));
    engine::DestroyImmediate(&p.Owner());
    engine::DestroyImmediate(&painter.Owner());
  }
}

TEST_F(SpritePaintTest, AStoredPictureOfAnotherSizeIsScaledToTheBufferAndLogged) {
  engine::PersistentData::CreateDirectory(dataDir);
  // Every byte is 255, so the picture is opaque white throughout.
  engine::Image small{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
  auto png = engine::ImageCodec::EncodePng(small);
  ASSERT_TRUE(png);
  ASSERT_TRUE(engine::PersistentData::WriteAllBytes(PicturePath("car"), *png));
  game::Paintable& p = MakePaintable("car");
  MakePainter({&p});
  // All 256 texels are filled; copying the 8 x 8 picture without scaling would fill 64.
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 16 * 16);
  EXPECT_TRUE(log.Contains("the stored picture " + PicturePath("car") + " is 8x8, not 16x16; it is scaled to fit"));
}

TEST_F(SpritePaintTest, NamesThatWouldLeaveTheFolderAreRefused) {
  for (const char* name : {"../escape", "sub/dir", "..", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    // A refused name gives an empty path, which callers have to treat as having no file.
    EXPECT_EQ(game::Paintable::PicturePath(name), "");
    EXPECT_TRUE(log.Contains("refusing"));
  }
  // A dot inside a name is allowed; only names that could lead to another folder, or to no name,
  // are turned away.
  EXPECT_EQ(game::Paintable::PicturePath("car.body"), dataDir + "/car.body.png");

  // The same rule from end to end: such a paintable can be painted, but saving it must not create
  // a file outside the folder.
  game::Paintable& p = MakePaintable("../escape");
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(1);
  painter.SavePaintablesToFile();
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/../escape.png"));
  EXPECT_EQ(PaintedPixels(*p.bufferTex), 16);  // painting itself still works
}

TEST_F(SpritePaintTest, FailedSaveLeavesTheEarlierPictureWhole) {
  game::Paintable& p = MakePaintable("car");
  game::SpritePaint& painter = MakePainter({&p});
  painter.UpdatePaintBrush();
  MouseDown(SCREEN_CENTRE);
  Frames(1);
  p.SaveAsPng();
  AwaitWrites();
  auto saved = engine::PersistentData::ReadAllBytes(PicturePath("car"));
  ASSERT_TRUE(saved);

  // More paint is added so that the new picture would differ from the stored one if a failed save
  // replaced it.
  MouseMove(ScreenOf({-0.5f, -0.5f}));
  Frames(1);
  // The save is broken at two stages, while the data is written and just before the finished file
  // takes its final name. The stored bytes must be the same after either.
  for (auto fault : {engine::PersistentData::WriteFault::FailWrite, engine::PersistentData::WriteFault::BeforeRename}) {
    engine::PersistentData::InjectWriteFault(fault);
    log.Clear();
    p.SaveAsPng();
    AwaitWrites();
    EXPECT_TRUE(log.Contains("Paintable: the picture " + PicturePath("car") + " was not saved"));
    // The fault would otherwise stay in force for later writes.
    engine::PersistentData::InjectWriteFault(engine::PersistentData::WriteFault::None);
    EXPECT_EQ(engine::PersistentData::ReadAllBytes(PicturePath("car")), saved);
  }
}

TEST_F(SpritePaintTest, SaveRestoresTheActiveRenderTarget) {
  game::Paintable& p = MakePaintable("car");
  MakePainter({&p});
  auto target = std::make_shared<engine::RenderTexture>(4, 4);
  engine::RenderTexture::SetActive(target);
  p.SaveAsPng();
  // Saving may use the active target while it works, but has to put back the one it found.
  EXPECT_EQ(engine::RenderTexture::Active(), target);
  engine::RenderTexture::SetActive(nullptr);
}

}  // namespace
}  // namespace painting_test

namespace painting_test {
namespace {

// Drives the tuning component by keys alone. A key counts as held from its KeyDown until its
// KeyUp, so the number of frames run between the two sets the number of steps.
class TuningAidTest : public PaintingTest {
 protected:
  static void Key(engine::InputEvent::Kind kind, engine::Key key) { engine::Input::Push({kind, key, {}, 0}); }
};

TEST_F(TuningAidTest, SpaceStepsThroughTipsAndArrowsSizeAndTurnTheBrush) {
  std::vector<std::shared_ptr<engine::Texture2D>> tips = {MakeTexture(2, 2, WHITE), MakeTexture(2, 2, RED),
                                                          MakeTexture(2, 2, CLEAR)};
  // The brush starts on the middle tip, so the aid has to look up its index from the brush and not
  // begin at 0.
  paintBrush->SetBrushTexture(tips[1]);
  paintBrush->SetBrushScale(0.5f);
  engine::SceneObject& o = engine::SceneObject::Create("Tuning");
  // The object stays inactive until brush and tips are assigned, because the aid reads them as it
  // starts.
  o.SetActive(false);
  auto& aid = o.AddComponent<game::DebugSpritePaint>();
  aid.brush = paintBrush;
  aid.brushTextures = tips;
  o.SetActive(true);
  EXPECT_EQ(aid.currentTextureIndex, 1);

  // From index 1 the first press gives 2 and the second wraps round to 0. Each press is released
  // before the next, as a key that stays down is not a new press.
  for (int expected : {2, 0}) {
    Key(engine::InputEvent::Kind::KeyDown, engine::Key::Space);
    Frames(1);
    Key(engine::InputEvent::Kind::KeyUp, engine::Key::Space);
    Frames(1);
    EXPECT_EQ(paintBrush->BrushTexture(), tips[expected]);
  }
  // Up is held for three frames and takes 0.01 off the scale in each; Down gives 0.01 back in its
  // one frame, so 0.5 ends at 0.48.
  Key(engine::InputEvent::Kind::KeyDown, engine::Key::Up);
  Frames(3);
  Key(engine::InputEvent::Kind::KeyUp, engine::Key::Up);
  Key(engine::InputEvent::Kind::KeyDown, engine::Key::Left);
  Frames(2);
  Key(engine::InputEvent::Kind::KeyUp, engine::Key::Left);
  Key(engine::InputEvent::Kind::KeyDown, engine::Key::Right);
  Frames(1);
  Key(engine::InputEvent::Kind::KeyUp, engine::Key::Right);
  Key(engine::InputEvent::Kind::KeyDown, engine::Key::Down);
  Frames(1);
  Key(engine::InputEvent::Kind::KeyUp, engine::Key::Down);
  Frames(1);
  // One step for every frame a key was held.
  EXPECT_NEAR(paintBrush->BrushScale(), 0.5f - 0.03f + 0.01f, 1e-5);
  // Two frames of Left at -0.25 and one of Right at +0.25 leave -0.25.
  EXPECT_NEAR(paintBrush->BrushRotation(), -0.25f, 1e-5);
}

}  // namespace
}  // namespace painting_test
