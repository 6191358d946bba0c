// Encodes a small test clip with FFmpeg's own encoders: solid grey frames whose brightness tells
// their number, so a test can read back which frame a texture shows.
#pragma once

#include <string>

namespace testing_support {

struct ClipOptions {
  int width = 64;
  int height = 48;
  int fps = 10;
  int frames = 12;
  const char* codec = "mpeg4";  // MPEG-4 part 2; "mjpeg" also works
};

// Writes the clip (container chosen by the file's extension); false with *error set on failure.
bool WriteClip(const std::string& path, const ClipOptions& clip, std::string* error);
// The grey level (0..255 after decoding) of frame i, and the frame a grey level belongs to.
int GreyOfFrame(int i);
int FrameOfGrey(int grey);

}  // namespace testing_support
