// A decoded sound: float samples (mono or interleaved stereo) at the file's own rate, shared by
// every source that plays it. Clips come from WAV or Ogg Vorbis files, or are made in code.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  // Longest sound accepted when decoding, in samples over all channels (about six minutes of
  // 48 kHz stereo), so a damaged header cannot ask for unbounded memory.
  static constexpr int64_t MAX_SAMPLES = 48000LL * 2 * 60 * 6;

  // Decodes a WAV or Ogg Vorbis file held in memory. On failure returns nullptr and sets *error;
  // without an error string the failure goes to the log instead. Safe on any thread.
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);
  // Reads and decodes a file; a missing or damaged file gives nullptr and one log line naming it.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
  // A clip from samples made in code (one or two channels, interleaved).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                int frequency);

  int Channels() const { return _channels; }
  // Sample frames per second of the clip's own data.
  int Frequency() const { return _frequency; }
  // Sample frames (one value per channel each).
  int64_t Frames() const { return _channels ? static_cast<int64_t>(_samples.size()) / _channels : 0; }
  // Seconds at pitch 1.
  float Length() const { return _frequency ? static_cast<float>(Frames()) / static_cast<float>(_frequency) : 0; }
  const std::vector<float>& Samples() const { return _samples; }
  size_t HeapBytes() const override { return _samples.capacity() * sizeof(float); }

 private:
  std::vector<float> _samples;
  int _channels = 0;
  int _frequency = 0;
};

}  // namespace engine
