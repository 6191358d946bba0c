// PNG/JPEG decoding of the colour types the game meets, PNG round trips, and damaged input.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/ImageCodec.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty vector instead of an error, and shows up later as a
// failed decode.
std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(DD_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::array<int, 4> Pixel(const Image& image, int x, int y) {
  // Rows lie one after another with four bytes per pixel. In an image 9 wide, pixel (8, 7) starts
  // at byte (7 * 9 + 8) * 4 = 284.
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Image Gradient(int width, int height) {
  Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Values wrap at 256: x = 37 gives 259, stored as 3. The four channels follow different
      // formulas, alpha included, so swapped channels or a dropped alpha change the picture.
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 13);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(255 - x - y);
    }
  }
  return image;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from zero gives a mask of all ones when the bit is set and zero
    // otherwise, so the polynomial is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // Shifts run 24, 16, 8, 0, putting the highest byte first: 6000, or 0x1770, becomes 00 00 17 70.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A valid PNG whose header declares another size, with the header's checksum fixed up so only the
// size is wrong.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  // Dereferenced unchecked, so this relies on the encoder handling a 2 by 2 image.
  std::vector<uint8_t> png = *ImageCodec::EncodePng(Gradient(2, 2));
  // signature (8), IHDR length (4), "IHDR" (4), width, height, ...; the CRC covers type and data.
  PutBigEndian32(png, 16, width);
  PutBigEndian32(png, 20, height);
  // The chunk type starts at 8 + 4 = 12. Four type bytes and 13 data bytes make the 17 covered,
  // and the checksum follows at 12 + 17 = 29. It has to be computed after both sizes are written.
  PutBigEndian32(png, 29, Crc32(&png[12], 17));
  return png;
}

std::vector<uint8_t> JpegDeclaring(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = Fixture("colors.jpg");
  // The bound keeps the highest index used, i + 8, inside the data. If no baseline header is
  // found, the bytes come back unchanged.
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame header: length, precision, height, width
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

// Works on its own copy, so the caller's bytes stay whole for the next case.
std::vector<uint8_t> Prefix(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

}  // namespace

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixelAndAlpha) {
  // The 37 by 5 size would expose swapped width and height, which the square sizes cannot.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{64, 64}}) {
    Image original = Gradient(w, h);
    std::string error;
    auto png = ImageCodec::EncodePng(original, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_TRUE(ImageCodec::IsPng(*png));
    auto decoded = ImageCodec::Decode(*png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    EXPECT_EQ(decoded->rgba, original.rgba);
  }
}

TEST(ImageCodecTest, DecodesOtherColourTypesToRgba) {
  struct Case {
    const char* file;
    int width, height;
    int x, y;
    std::array<int, 4> expected;
    int tolerance;  // JPEG is lossy
  };
  // The second palette pixel is fully transparent, and the gray16 one is reduced from 16 bits to
  // 8. Both interlaced samples fit red = 20x and green = 20y: (8, 7) gives 160 and 140, (3, 8)
  // gives 60 and 160.
  const Case cases[] = {
      {"palette-trns.png", 4, 1, 0, 0, {0, 255, 0, 255}, 0},
      {"palette-trns.png", 4, 1, 1, 0, {0, 0, 0, 0}, 0},
      {"gray16.png", 2, 2, 1, 1, {0x80, 0x80, 0x80, 255}, 0},
      {"interlaced.png", 9, 9, 8, 7, {160, 140, 7, 255}, 0},
      {"interlaced.png", 9, 9, 3, 8, {60, 160, 7, 255}, 0},
      {"colors.jpg", 16, 16, 4, 2, {255, 0, 0, 255}, 8},
      {"colors.jpg", 16, 16, 12, 13, {0, 0, 255, 255}, 8},
      {"gray-progressive.jpg", 8, 8, 5, 5, {128, 128, 128, 255}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    auto image = ImageCodec::Decode(Fixture(c.file), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // Has to end the test on a mismatch, since Pixel indexes the buffer without a bounds check.
    ASSERT_EQ(image->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
    auto got = Pixel(*image, c.x, c.y);
    // The difference is taken in int and so can be negative before abs. With an expected 255 and
    // tolerance 8, a decoded 247 passes and 246 fails.
    for (int k = 0; k < 4; ++k) EXPECT_LE(std::abs(got[k] - c.expected[k]), c.tolerance) << "channel " << k;
  }
}

TEST(ImageCodecTest, DamagedInputIsAnErrorNotACrash) {
  std::vector<uint8_t> png = *ImageCodec::EncodePng(Gradient(32, 32));
  std::vector<uint8_t> jpeg = Fixture("colors.jpg");
  std::vector<uint8_t> badCrc = png;
  // The width occupies bytes 16 to 19, so this turns 32 into 0x120 = 288. The size would be
  // plausible; the stale checksum is what must be noticed.
  badCrc[18] ^= 0x01;  // inside the header's width, checksum left as it was
  std::vector<uint8_t> badData = png;
  // The header chunk ends at byte 33 and the closing chunk takes the last 12 bytes. The range
  // leaves both intact, so the damage sits in between.
  for (size_t i = 45; i < png.size() - 20; ++i) badData[i] = static_cast<uint8_t>(i * 31);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Prefix(png, 20) ends right after the width, before the height. The oversized cases differ in
  // who objects: 100000 by 100000 fails in PNG decoding, while 6000 by 6000 is a readable header
  // refused for its 36 million pixels. For JPEG, 60000 still fits the 16-bit size fields.
  const Case cases[] = {
      {"empty", {}, "no data"},
      {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      {"png signature only", Prefix(png, 8), "PNG decode failed"},
      {"png truncated in the header", Prefix(png, 20), "PNG decode failed"},
      {"png truncated in the pixels", Prefix(png, png.size() / 2), "PNG decode failed"},
      {"png header checksum", badCrc, "PNG decode failed"},
      {"png scrambled pixels", badData, "PNG decode failed"},
      {"png huge declared size", PngDeclaring(100000, 100000), "PNG decode failed"},
      {"png width zero", PngDeclaring(0, 16), "PNG decode failed"},
      {"png too many pixels", PngDeclaring(6000, 6000), "image too large"},
      {"jpeg signature only", Prefix(jpeg, 3), "JPEG decode failed"},
      {"jpeg truncated", Prefix(jpeg, jpeg.size() * 2 / 3), "JPEG decode failed"},
      {"jpeg huge declared size", JpegDeclaring(60000, 60000), "image too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode(c.bytes, &error));
    // Matches a part of the message, so the detail after the reason may vary.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ImageCodecTest, FailureWithoutErrorStringIsLogged) {
  LogCapture log;
  std::vector<uint8_t> garbage(64, 0x42);
  // With no string to receive the reason, the decoder has to log it; otherwise the caller would
  // learn nothing but the failure.
  EXPECT_FALSE(ImageCodec::Decode(garbage));
  EXPECT_TRUE(log.Contains("ImageCodec: decode failed: not a PNG or JPEG image"));
}

TEST(ImageCodecTest, EncodeRejectsInconsistentImages) {
  Image shortBuffer = Gradient(4, 4);
  // A 4 by 4 image needs 64 bytes; this leaves 63, one short of what the size promises.
  shortBuffer.rgba.pop_back();
  // Covers zero sizes, a buffer that is too short, and a width one past the limit. The last also
  // lacks its pixels, so no large buffer has to be allocated.
  const Image cases[] = {Image{}, Image{0, 3, {}}, shortBuffer, Image{ImageCodec::MAX_DIMENSION + 1, 1, {}}};
  for (const Image& image : cases) {
    std::string error;
    EXPECT_FALSE(ImageCodec::EncodePng(image, &error));
    EXPECT_NE(error.find("PNG encode failed"), std::string::npos) << error;
  }
}
