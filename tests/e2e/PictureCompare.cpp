// Compares two PNG screenshots of the same size within a tolerance, for scenes whose turned pictures
// the engine's raster samples a little differently from SDL, or for one part of two screens:
//   picture_compare A.png B.png PSNR_FLOOR_DB MAX_FAR_PERCENT [X Y WIDTH HEIGHT]
// passes when the PSNR over all channels is at least the floor and no more than that share of pixels
// has a channel more than 32 levels away; with a rectangle (pixels, from the top left) only the
// pixels inside it count. Prints the figures either way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/ImageCodec.h"

namespace {

std::optional<engine::Image> Load(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto image = engine::ImageCodec::Decode(bytes, &error);
  if (!image) std::fprintf(stderr, "%s: %s\n", path, error.c_str());
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 9) {
    std::fprintf(stderr, "usage: picture_compare A.png B.png PSNR_FLOOR_DB MAX_FAR_PERCENT [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  auto a = Load(argv[1]), b = Load(argv[2]);
  if (!a || !b) return 2;
  if (a->width != b->width || a->height != b->height) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a->width, a->height, b->width, b->height);
    return 1;
  }
  const double floor = std::atof(argv[3]), maxFar = std::atof(argv[4]);
  int x0 = 0, y0 = 0, x1 = a->width, y1 = a->height;
  if (argc == 9) {
    x0 = std::clamp(std::atoi(argv[5]), 0, a->width), y0 = std::clamp(std::atoi(argv[6]), 0, a->height);
    x1 = std::clamp(x0 + std::atoi(argv[7]), x0, a->width), y1 = std::clamp(y0 + std::atoi(argv[8]), y0, a->height);
    if (x1 <= x0 || y1 <= y0) {
      std::fprintf(stderr, "the rectangle holds no pixels\n");
      return 2;
    }
  }
  double squared = 0;
  size_t differing = 0, far = 0;
  int worst = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      size_t p = (static_cast<size_t>(y) * a->width + x) * 4;
      int most = 0;
      for (int k = 0; k < 4; ++k) {
        int d = std::abs(int{a->rgba[p + k]} - int{b->rgba[p + k]});
        squared += double(d) * d;
        most = std::max(most, d);
      }
      differing += most > 0;
      far += most > 32;
      worst = std::max(worst, most);
    }
  }
  const double pixels = double(x1 - x0) * (y1 - y0);
  const double mse = squared / (pixels * 4);
  const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
  const double farPercent = 100.0 * far / pixels;
  std::printf("%zu pixels differ (%.3f %%), %.3f %% by more than 32, at most %d; PSNR %.1f dB\n", differing,
              100.0 * differing / pixels, farPercent, worst, psnr);
  return psnr >= floor && farPercent <= maxFar ? 0 : 1;
}
