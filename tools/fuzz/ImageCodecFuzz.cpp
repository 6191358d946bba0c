// PNG and JPEG decoding: any bytes decode into a picture within the size limits or fail; a decoded
// picture encodes to PNG and decodes back to the same pixels.
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/storage/ImageCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto image = engine::ImageCodec::Decode(std::span(data, size), &error);
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
    __builtin_trap();
  // A few bytes may declare a picture of millions of pixels, which decodes slowly but correctly; the
  // round trip is kept to pictures of a size the game shows, so the fuzzer spends its time elsewhere.
  if (static_cast<int64_t>(image->width) * image->height > 512 * 512) return 0;
  auto png = engine::ImageCodec::EncodePng(*image, &error);
  if (!png) __builtin_trap();
  auto again = engine::ImageCodec::Decode(*png, &error);
  if (!again || again->rgba != image->rgba) __builtin_trap();
  return 0;
}
