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
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::optional<std::vector<uint8_t>> EncodePng(const Image& image, std::string* error = nullptr);
};

}  // namespace engine
