// PNG and JPEG decoding and PNG encoding of 8-bit RGBA pixels. Decoding treats its input as untrusted:
// a damaged or hostile file yields an error, never a crash or an unbounded allocation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

class ImageCodec {
 public:
  // Largest width or height accepted when decoding.
  static constexpr int MAX_DIMENSION = 8192;
  // Largest pixel count accepted when decoding (64 MiB of RGBA), so a remote image cannot ask for
  // the full MAX_DIMENSION square.
  static constexpr int64_t MAX_PIXELS = 4096LL * 4096LL;

  // Decodes PNG or JPEG (told apart by their signatures) into RGBA. On failure returns nothing and
  // sets *error; without an error string the failure is written to the log instead.
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // Encodes RGBA as PNG. Same failure reporting as Decode.
  static std::optional<std::vector<uint8_t>> EncodePng(const Image& image, std::string* error = nullptr);

  static bool IsPng(std::span<const uint8_t> bytes);

  // The most bytes a PNG of width x height 8-bit RGBA pixels takes even with no compression at all,
  // with room for chunks other writers add. Without a size (0), the largest picture Decode accepts.
  static size_t MaxPngBytes(int width, int height);
  static bool IsJpeg(std::span<const uint8_t> bytes);
};

}  // namespace engine
