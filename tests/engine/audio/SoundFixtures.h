// Sound files and clips made for tests with libsndfile, and measurements of mixed output.
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace sound_fixtures {

// A folder of its own for each test process (test cases run in parallel).
inline std::filesystem::path TempDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() / ("dd_" + tag + "_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::vector<float> Sine(float hz, int rate, float seconds, int channels = 1, float amplitude = 0.5f) {
  int frames = static_cast<int>(seconds * rate);
  std::vector<float> out;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out.push_back(amplitude * std::sin(2 * engine::PI * hz * i / rate));
  return out;
}

// format: SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ...
inline bool WriteSound(const std::filesystem::path& path, int format, int channels, int rate,
                       const std::vector<float>& interleaved) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
  bool ok = sf_writef_float(f, interleaved.data(), frames) == frames;
  sf_close(f);
  return ok;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Frequency of the left channel from its rising zero crossings.
inline double MeasureHz(const std::vector<float>& stereo, int rate) {
  int crossings = 0;
  int first = -1, last = -1;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) {
      if (first < 0) first = static_cast<int>(i / 2);
      last = static_cast<int>(i / 2);
      ++crossings;
    }
  if (crossings < 2) return 0;
  return static_cast<double>(crossings - 1) * rate / (last - first);
}

inline float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// A clip holding one value for its whole length, so sums of overlapping sounds read off directly.
inline std::shared_ptr<engine::AudioClip> Constant(float value, int frames, int rate = 48000) {
  return engine::AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames), value), 1, rate);
}

}  // namespace sound_fixtures
