// Compares two PNG screenshots of the same size within a tolerance, for scenes whose turned pictures
// the engine's raster samples a little differently from SDL:
//   picture_compare A.png B.png PSNR_FLOOR_DB MAX_FAR_PERCENT
// passes when the PSNR over all channels is at least the floor and no more than that share of pixels
// has a channel more than 32 levels away. Prints the figures either way.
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
  if (argc != 5) {
    std::fprintf(stderr, "usage: picture_compare A.png B.png PSNR_FLOOR_DB MAX_FAR_PERCENT\n");
    return 2;
  }
  auto a = Load(argv[1]), b = Load(argv[2]);
  if (!a || !b) return 2;
  if (a->width != b->width || a->height != b->height) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a->width, a->height, b->width, b->height);
    return 1;
  }
  const double floor = std::atof(argv[3]), maxFar = std::atof(argv[4]);
  double squared = 0;
  size_t differing = 0, far = 0;
  int worst = 0;
  for (size_t p = 0; p < a->rgba.size(); p += 4) {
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
  const double pixels = double(a->width) * a->height;
  const double mse = squared / (pixels * 4);
  const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
  const double farPercent = 100.0 * far / pixels;
  std::printf("%zu pixels differ (%.3f %%), %.3f %% by more than 32, at most %d; PSNR %.1f dB\n", differing,
              100.0 * differing / pixels, farPercent, worst, psnr);
  return psnr >= floor && farPercent <= maxFar ? 0 : 1;
}
