// Textures from image bytes and back, refused images, pixel access and sprites cut from textures.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/ImageCodec.h"

using namespace engine;

namespace {

// Gives the four channels different formulas of x and y, so that a flip, a swapped axis or
// mixed-up channels show in a comparison. Pixel (12, 6) is 108, 102, 10, 183.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel32(x, y,
                    {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 17), static_cast<uint8_t>(x ^ y),
                     static_cast<uint8_t>(255 - x * y)});
  return t;
}

// Overwrites four bytes in place, highest first, as PNG stores its integers: 20000 becomes 00 00
// 4E 20. The buffer must already reach at + 4.
void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(TextureTest, PngEncodeThenLoadIsBitIdentical) {
  auto t = Pattern(13, 7);
  std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::LoadFromBytes(png, "back");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 13);
  EXPECT_EQ(back->Height(), 7);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  EXPECT_EQ(back->name, "back");
}

TEST(TextureTest, ImagesAreTurnedSoTheBottomRowIsRowZero) {
  Image image{2,
              2,
              {255, 0, 0, 255, 255, 0, 0, 255,  // top row red
               0, 0, 255, 255, 0, 0, 255, 255}};
  auto t = Texture2D::FromImage(image);
  ASSERT_TRUE(t);
  // Texture row 0 is the image's last row, hence blue; turning back with ToImage must restore the
  // image's own order.
  EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(t->GetPixel32(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(t->ToImage().rgba, image.rgba);
}

TEST(TextureTest, DamagedOrOversizedImagesAreRefusedWithALogLine) {
  std::vector<uint8_t> good = Pattern(4, 4)->EncodeToPNG();
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> huge = good;  // the header claims 20000 x 20000
  // In a PNG the width is at byte 16 and the height at 20, inside the first chunk.
  PutBigEndian32(huge, 16, 20000);
  PutBigEndian32(huge, 20, 20000);
  // The checksum covers the chunk's type and data, 4 + 13 bytes from byte 12. It is renewed so
  // that the claimed size, not a wrong checksum, is what gets the image refused.
  PutBigEndian32(huge, 29, Crc32(&huge[12], 17));
  std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  for (const auto& bytes : {truncated, huge, garbage, std::vector<uint8_t>{}}) {
    // A fresh capture for each input, so a line logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_FALSE(Texture2D::LoadFromBytes(bytes, "remote"));
    EXPECT_TRUE(log.Contains("Texture 'remote' could not be decoded"));
  }
  // LoadImage keeps the texture as it was.
  auto t = Pattern(3, 3);
  auto before = t->GetPixels32();
  LogCapture log;
  EXPECT_FALSE(t->LoadImage(huge));
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->GetPixels32(), before);
  // A refused load must not spoil the texture for a later good one, which also changes its size
  // from 3 to 4.
  EXPECT_TRUE(t->LoadImage(good));
  EXPECT_EQ(t->Width(), 4);
}

TEST(TextureTest, PixelAccessOutsideIsIgnoredAndSetPixelsChecksTheCount) {
  Texture2D t(2, 2);
  t.SetPixel(5, 0, Color::White());
  t.SetPixel(-1, 0, Color::White());
  EXPECT_EQ(t.GetPixel32(5, 0), Color32());
  t.SetPixel(1, 0, {1, 0.5f, 0, 1});
  // 0.5 * 255 is 127.5, which is expected to round up to 128.
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(255, 128, 0, 255));
  LogCapture log;
  std::vector<Color32> three(3);
  EXPECT_FALSE(t.SetPixels32(three));
  EXPECT_TRUE(log.Contains("needs 4 pixels"));
  std::vector<Color32> four(4, Color32(1, 2, 3, 4));
  EXPECT_TRUE(t.SetPixels32(four));
  EXPECT_EQ(t.GetPixel32(0, 1), Color32(1, 2, 3, 4));
}

TEST(TextureTest, ApplyChangesTheVersionDrawingUploadsBy) {
  Texture2D t(2, 2);
  uint64_t v = t.Version();
  t.SetPixel(0, 0, Color::White());
  // Writing pixels alone leaves the version as it was; several writes can thus be followed by a
  // single Apply.
  EXPECT_EQ(t.Version(), v);
  t.Apply();
  EXPECT_NE(t.Version(), v);
  Texture2D other(2, 2);
  // Two textures of the same size still differ by serial, since their versions alone could be
  // equal.
  EXPECT_NE(t.Serial(), other.Serial());
}

TEST(SpriteTest, BoundsFollowPivotAndPixelsPerUnit) {
  auto t = std::make_shared<Texture2D>(256, 128);
  auto s = Sprite::Create(t, {0, 0, 200, 100}, {0.25f, 0.5f}, 100, "car");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "car");
  // Create takes the pivot as a fraction of the rectangle, while Pivot gives it in pixels: 0.25 *
  // 200 and 0.5 * 100.
  EXPECT_EQ(s->Pivot(), Vec2(50, 50));
  EXPECT_EQ(s->NormalizedPivot(), Vec2(0.25f, 0.5f));
  Bounds b = s->GetBounds();
  // 200 pixels at 100 per unit are 2 units wide. With the pivot a quarter of the way in, they run
  // from -0.5 to 1.5, and the extent is half the width.
  EXPECT_FLOAT_EQ(b.min().x, -0.5f);
  EXPECT_FLOAT_EQ(b.max().x, 1.5f);
  EXPECT_FLOAT_EQ(b.min().y, -0.5f);
  EXPECT_FLOAT_EQ(b.max().y, 0.5f);
  EXPECT_FLOAT_EQ(b.extents.x, 1);
  Rect uv = s->TextureRectUV();
  // The UV size is measured against the whole texture, 256 x 128, not against the sprite's
  // rectangle.
  EXPECT_FLOAT_EQ(uv.width, 200.0f / 256);
  EXPECT_FLOAT_EQ(uv.height, 100.0f / 128);
}

TEST(SpriteTest, RefusesRectanglesOutsideTheTextureAndBadScales) {
  auto t = std::make_shared<Texture2D>(64, 64);
  LogCapture log;
  // Starts at 32 and is 64 wide, so it would end at 96 in a texture of 64.
  EXPECT_FALSE(Sprite::Create(t, {32, 0, 64, 64}, {0.5f, 0.5f}, 100, "wide"));
  EXPECT_FALSE(Sprite::Create(t, {0, 0, 0, 10}, {0.5f, 0.5f}, 100, "flat"));
  EXPECT_FALSE(Sprite::Create(t, {0, 0, 64, 64}, {0.5f, 0.5f}, 0, "scale"));
  EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100, "none"));
  EXPECT_EQ(log.Count("could not be created"), 4u);
  EXPECT_TRUE(Sprite::Create(t, {0, 0, 64, 64}, {0.5f, 0.5f}, 100, "ok"));
}

}  // namespace
