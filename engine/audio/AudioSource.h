// Plays sounds from a scene object: one clip at a time (looping or not) plus any number of
// overlapping one-shots, all on the mixer channel the source is set to (effects unless told). Volume and pitch apply to
// everything the source is playing; pitch resamples, so 2 plays an octave higher and twice as fast.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
  DD_TYPE(AudioSource)

 public:
  // The clip Play starts.
  std::shared_ptr<AudioClip> clip;
  // Starts the clip when the source is enabled in a live scene.
  bool playOnWake = false;
  // The channel of what Play and PlayOneShot start from now on.
  AudioChannel channel = AudioChannel::Effects;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Fires a clip once on top of whatever the source is playing; volumeScale multiplies the volume.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

  // The source's clip or any of its one-shots is sounding (paused counts as not playing).
  bool IsPlaying() const;
  // The clip Play started (the same as clip unless clip was changed while it played).
  const std::shared_ptr<AudioClip>& PlayingClip() const { return _playingClip; }

  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  // Seconds into the clip Play started.
  float PlaybackTime() const;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  struct Playing {
    VoiceId voice;
    float scale = 1;
  };
  float Gain(float scale) const { return _mute ? 0 : _volume * scale; }
  // Pushes volume and pitch to every voice still sounding.
  void UpdateVoices();
  void Prune() const;
  // The mixer if it exists; stopping never creates one.
  static AudioMixer* ExistingMixer();

  float _volume = 1;
  float _pitch = 1;
  bool _loop = false;
  bool _mute = false;
  bool _paused = false;
  VoiceId _main;
  std::shared_ptr<AudioClip> _playingClip;
  mutable std::vector<Playing> _oneShots;
};

}  // namespace engine
