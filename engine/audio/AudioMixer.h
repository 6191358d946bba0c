// The engine's software mixer: a fixed set of voices, each one clip playing at its own volume and
// pitch (resampled on the fly) on one of two channels (effects or music, each with a volume of its
// own), summed into stereo at SAMPLE_RATE. In a window the platform's audio
// thread pulls Render; headless there is no device, so the mixer renders each frame's worth itself
// (sounds end on time) and tests may capture that output or call Render directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class AudioClip;

// A playing sound as the main thread sees it; stale once the sound has ended or been stopped.
struct VoiceId {
  uint32_t slot = 0;        // 1-based, 0 is no voice
  uint32_t generation = 0;  // which use of the slot
  explicit operator bool() const { return slot != 0; }
  bool operator==(const VoiceId&) const = default;
};

// The two groups of sounds the player can turn down apart from each other.
enum class AudioChannel { Effects, Music };

struct VoiceSettings {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  AudioChannel channel = AudioChannel::Effects;
};

class AudioMixer final : public EngineSystem {
 public:
  static constexpr int SAMPLE_RATE = 48000;
  static constexpr int MAX_VOICES = 64;
  static constexpr float MAX_PITCH = 8;

  AudioMixer();
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Main thread. Returns no voice when the clip is empty or every voice is busy.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  void SetPitch(VoiceId voice, float pitch);
  void SetLoop(VoiceId voice, bool loop);
  void SetPaused(VoiceId voice, bool paused);
  // Playing or paused, not yet ended or stopped.
  bool IsActive(VoiceId voice) const;
  // Seconds into the clip (at the clip's own rate).
  float Position(VoiceId voice) const;
  int ActiveVoices() const;

  // Applies to everything mixed (the listener's volume).
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  void SetMasterPaused(bool paused);
  bool MasterPaused() const;
  // 0 to 1, multiplies every voice of the channel, already playing or not (1 to begin with).
  void SetChannelVolume(AudioChannel channel, float volume);
  float ChannelVolume(AudioChannel channel) const;

  // Mixes the next frames into out (interleaved stereo, overwritten). Called by the audio thread in a
  // window; headless by the mixer itself every frame, or by tests.
  void Render(float* interleaved, int frames);

  bool HasDevice() const { return _device; }
  // Headless only: keeps what the frame loop mixes from now on, until taken.
  void StartCapture();
  std::vector<float> TakeCapture();

  int Order() const override { return 100; }
  void OnEndOfFrame() override;
  void OnShutdown() override;

 private:
  struct Voice {
    const float* samples = nullptr;
    int64_t frames = 0;
    int channels = 1;
    double rateRatio = 1;  // clip frames per output frame at pitch 1
    double position = 0;   // in clip frames
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool active = false;
    AudioChannel channel = AudioChannel::Effects;
    uint32_t generation = 0;
  };
  struct Retired {
    std::shared_ptr<const AudioClip> clip;
    uint64_t renderStartedAtStop;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Retire(uint32_t index);
  void ReleaseRetired();
  static void MixVoice(Voice& v, float gain, float* out, int frames);

  // Guards _voices and the master settings; held only to copy them, never while mixing.
  mutable std::mutex _mutex;
  std::array<Voice, MAX_VOICES> _voices{};
  float _masterVolume = 1;
  bool _masterPaused = false;
  std::array<float, 2> _channelVolume{1, 1};
  uint64_t _renderStarted = 0;
  uint64_t _renderFinished = 0;

  // Render's own copies, so mixing runs without the lock; serialised by _renderMutex.
  std::mutex _renderMutex;
  std::array<Voice, MAX_VOICES> _work{};
  std::array<uint32_t, MAX_VOICES> _workSlots{};

  // Main thread: keeps each clip alive while a voice may still read it.
  std::array<std::shared_ptr<const AudioClip>, MAX_VOICES> _clips;
  std::vector<Retired> _retired;
  bool _device = false;
  bool _warnedFull = false;
  double _headlessDue = 0;
  std::vector<float> _scratch;
  bool _capturing = false;
  std::vector<float> _capture;
};

}  // namespace engine
