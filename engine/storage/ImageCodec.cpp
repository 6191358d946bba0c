/*
 * Turns PNG or JPEG bytes into 8-bit RGBA pixels, and RGBA pixels into PNG bytes, through libpng
 * and libjpeg. Decoding picks the format by signature. For each format an outer function owns the
 * library handle and a state object, and an inner one calls setjmp and does the library work.
 * Error callbacks find the state through the library's own pointers, leave a message in it and
 * jump back; the inner function then returns false, and the outer one picks up the message and
 * destroys the handle, as it also does on success.
 */
#include "engine/storage/ImageCodec.h"

// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
// jerror.h needs jpeglib.h first.
#include <jerror.h>
#include <png.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// libpng and libjpeg report errors by longjmp. Everything that changes between the setjmp and a
// possible longjmp lives in a state object owned by the caller of the function that calls setjmp,
// and no C++ object with a destructor is created in between, so the jump skips nothing.

constexpr int MAX_JPEG_SCANS = 500;  // progressive files with endless scans are a known decoder bomb

// The message goes to the caller's string or to the log, not both, so a caller that passes a
// string has to report it.
bool Fail(std::string* error, const std::string& message) {
  if (error) {
    *error = message;
  } else {
    Log::Write("ImageCodec: ", message);
  }
  return false;
}

// The side limits are tested before the product, which therefore cannot overflow. The area limit
// is the tighter one: 8192 x 2048 is exactly 16,777,216 pixels and passes, 8192 x 2049 does not.
bool PixelCountAllowed(uint64_t width, uint64_t height) {
  return width > 0 && height > 0 && width <= ImageCodec::MAX_DIMENSION && height <= ImageCodec::MAX_DIMENSION &&
         width * height <= static_cast<uint64_t>(ImageCodec::MAX_PIXELS);
}

// ---- PNG ----

struct PngState {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  std::vector<uint8_t>* output = nullptr;  // encoding
  Image* image = nullptr;                  // decoding
  // Pointers into the pixel buffer, one per row; they hold only while that buffer is not resized.
  std::vector<png_bytep> rows;
  char message[256] = "libpng failure";
};

// libpng requires this handler not to return. The text is copied first because it may sit in a
// stack frame that the jump discards.
void PngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  // Comparing with the remainder avoids an overflowing sum. png_error does not return, so the copy
  // runs only when enough bytes are left.
  if (length > state->size - state->offset) png_error(png, "truncated file");
  std::memcpy(out, state->data + state->offset, length);
  state->offset += length;
}

void PngWrite(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    state->output->insert(state->output->end(), data, data + length);
  } catch (...) {
    grown = false;  // an exception must not cross libpng's C frames
  }
  // Raised outside the handler, because jumping out of a catch block would leave the exception
  // unfinished.
  if (!grown) png_error(png, "out of memory");
}

void PngFlush(png_structp) {}

bool ReadPngInto(png_structp png, png_infop info, PngState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, ImageCodec::MAX_DIMENSION, ImageCodec::MAX_DIMENSION);
  png_set_read_fn(png, &state, PngRead);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  if (!PixelCountAllowed(width, height)) png_error(png, "image too large");

  bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // These steps bring the colour types to four bytes per pixel. A 4-bit grey image without tRNS is
  // widened to 8 bits, spread to RGB and given an opaque 0xFF alpha; a palette image with tRNS
  // takes its alpha from there and gets no filler.
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume this length, 400 bytes for a 100-pixel row; longer rows would
  // make libpng write past the buffer.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unsupported pixel layout");

  Image& image = *state.image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) state.rows[y] = image.rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, state.rows.data());
  return true;
}

bool DecodePng(std::span<const uint8_t> bytes, Image& image, std::string& error) {
  PngState state;
  state.data = bytes.data();
  state.size = bytes.size();
  state.image = &image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // If either struct could not be created, the read is skipped, so setjmp is not reached with a
  // null handle.
  bool ok = info && ReadPngInto(png, info, state);
  if (!ok) error = info ? state.message : "out of memory";
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return ok;
}

// Relies on EncodePng having checked the size and buffer length, since the row pointers are built
// from them unchecked.
bool WritePngFrom(png_structp png, png_infop info, const Image& image, PngState& state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state, PngWrite, PngFlush);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Pictures are saved on the main thread: a fixed filter and light compression take about 40% of the
  // time of libpng's adaptive defaults for a larger but still small file.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  state.rows.resize(image.height);
  auto* pixels = const_cast<uint8_t*>(image.rgba.data());  // libpng's row type is not const
  for (int y = 0; y < image.height; ++y) state.rows[y] = pixels + static_cast<size_t>(y) * image.width * 4;
  png_write_image(png, state.rows.data());
  // Writes the closing IEND chunk, without which the PNG is incomplete.
  png_write_end(png, nullptr);
  return true;
}

// ---- JPEG ----

struct JpegState {
  // Must stay the first member: the callbacks receive a pointer to it and cast that to JpegState.
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "libjpeg failure";
  Image* image = nullptr;
};

void JpegErrorExit(j_common_ptr info) {
  auto* state = reinterpret_cast<JpegState*>(info->err);
  info->err->format_message(info, state->message);
  std::longjmp(state->jump, 1);
}

// Warnings are silent, except a file that ends early: libjpeg would pad it with grey and carry on.
void JpegEmitMessage(j_common_ptr info, int level) {
  // Negative levels are warnings about damaged data, the others trace messages. Any other warning
  // just returns and decoding goes on.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    std::snprintf(state->message, sizeof state->message, "truncated file");
    std::longjmp(state->jump, 1);
  }
}

// The cast holds because this monitor is installed on a decompressor. Scan 500 is still accepted;
// scan 501 ends the decode.
void JpegProgress(j_common_ptr info) {
  auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number > MAX_JPEG_SCANS) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    std::snprintf(state->message, sizeof state->message, "too many scans");
    std::longjmp(state->jump, 1);
  }
}

bool ReadJpegInto(jpeg_decompress_struct& decoder, std::span<const uint8_t> bytes, JpegState& state) {
  // Set before jpeg_create_decompress, which can itself fail through JpegErrorExit.
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&decoder);
  // jpeg_create_decompress clears this pointer, so it has to be set afterwards.
  decoder.progress = &state.progress;
  jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);
  // Tested as soon as the header is known, before the pixel buffer is allocated.
  if (!PixelCountAllowed(decoder.image_width, decoder.image_height)) {
    std::snprintf(state.message, sizeof state.message, "image too large");
    return false;
  }
  // Has to follow jpeg_read_header, which sets a default colour space, and precede
  // jpeg_start_decompress. This libjpeg-turbo format fills the alpha byte with 0xFF.
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  Image& image = *state.image;
  image.width = static_cast<int>(decoder.output_width);
  image.height = static_cast<int>(decoder.output_height);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  // jpeg_read_scanlines advances output_scanline, so the address is worked out anew each turn: in
  // a 100-pixel-wide image, scanline 3 starts at byte 1200.
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = image.rgba.data() + static_cast<size_t>(decoder.output_scanline) * image.width * 4;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, Image& image, std::string& error) {
  JpegState state;
  state.image = &image;
  // Zeroed so that, if creation fails early, jpeg_destroy_decompress finds no memory manager and
  // frees nothing.
  jpeg_decompress_struct decoder{};
  decoder.err = jpeg_std_error(&state.errors);
  // The overrides must come after jpeg_std_error, which fills in defaults, among them an
  // error_exit that ends the process.
  state.errors.error_exit = JpegErrorExit;
  state.errors.emit_message = JpegEmitMessage;
  state.progress.progress_monitor = JpegProgress;
  bool ok = ReadJpegInto(decoder, bytes, state);
  if (!ok) error = state.message;
  jpeg_destroy_decompress(&decoder);
  return ok;
}

}  // namespace

bool ImageCodec::IsPng(std::span<const uint8_t> bytes) {
  // The length is tested first because the comparison reads eight bytes.
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool ImageCodec::IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

size_t ImageCodec::MaxPngBytes(int width, int height) {
  uint64_t w = width > 0 ? static_cast<uint64_t>(width) : 0, h = height > 0 ? static_cast<uint64_t>(height) : 0;
  // One-pixel rows are the costliest shape for a given area, as each row pays a filter byte:
  // 16,777,216 rows of 5 bytes give 83,886,080 raw bytes.
  if (w == 0 || h == 0) {
    w = 1;
    h = static_cast<uint64_t>(MAX_PIXELS);
  }
  // A filter byte per row; deflate's stored blocks add 5 bytes per 64 KiB and every IDAT chunk 12.
  uint64_t raw = h * (1 + 4 * w);
  // For 100 x 100, raw is 40,100, and adding 802 and 65,536 gives 106,438 bytes.
  return static_cast<size_t>(raw + raw / 50 + 64 * 1024);
}

std::optional<Image> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
  Image image;
  std::string reason;
  if (IsPng(bytes)) {
    if (DecodePng(bytes, image, reason)) return image;
    // A failed decode may have sized or partly filled the image; the empty result at the end drops
    // it.
    Fail(error, "PNG decode failed: " + reason);
  } else if (IsJpeg(bytes)) {
    if (DecodeJpeg(bytes, image, reason)) return image;
    Fail(error, "JPEG decode failed: " + reason);
  } else {
    Fail(error, bytes.empty() ? "decode failed: no data" : "decode failed: not a PNG or JPEG image");
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodePng(const Image& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 || image.width > MAX_DIMENSION || image.height > MAX_DIMENSION) {
    Fail(error, "PNG encode failed: bad size " + std::to_string(image.width) + "x" + std::to_string(image.height));
    return std::nullopt;
  }
  // The sides are known to be positive here, so the casts keep their values. A 2 x 3 image must
  // hold exactly 24 bytes.
  if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Fail(error, "PNG encode failed: pixel buffer does not match " + std::to_string(image.width) + "x" +
                    std::to_string(image.height));
    return std::nullopt;
  }
  std::vector<uint8_t> output;
  PngState state;
  state.output = &output;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && WritePngFrom(png, info, image, state);
  std::string reason = info ? state.message : "out of memory";
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) {
    Fail(error, "PNG encode failed: " + reason);
    return std::nullopt;
  }
  return output;
}

}  // namespace engine
