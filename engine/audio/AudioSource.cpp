/*
 * Holds the voice ids of one main clip and a list of one-shots, and turns calls on the component
 * into calls on the shared mixer. Setters store their value before pushing it, so one set while
 * nothing plays is picked up by the next Play. Only Play and PlayOneShot may create the mixer; the
 * other methods look it up and manage without it. One-shots end on their own, so Prune drops their
 * stale ids before the list is counted, updated or added to.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

DD_REGISTER_COMPONENT(AudioSource)
DD_REGISTER_ENUM(AudioChannel, {"Effects", AudioChannel::Effects}, {"Music", AudioChannel::Music})
void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("playOnWake", &AudioSource::playOnWake)
      .Field("channel", &AudioSource::channel)
      .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
      .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Property("mute", &AudioSource::Mute, &AudioSource::SetMute);
}

AudioMixer* AudioSource::ExistingMixer() {
  return Runtime::Exists() ? Runtime::Get().FindSystem<AudioMixer>() : nullptr;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Write("Audio source on ", Owner().Path(), " cannot play while it is disabled or inactive");
    return;
  }
  AudioMixer& mixer = Runtime::Get().System<AudioMixer>();
  mixer.Stop(_main);
  _main = {};
  _paused = false;
  // Set before the null test, so PlayingClip gives null after a Play without a clip, not the
  // previous one.
  _playingClip = clip;
  if (!clip) return;
  _main = mixer.Play(clip, {Gain(1), _pitch, _loop, channel});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!IsActiveAndEnabled()) {
    Log::Write("Audio source on ", Owner().Path(), " cannot play while it is disabled or inactive");
    return;
  }
  Prune();
  // Negative scales become silence; there is no upper limit, so volume 0.5 with scale 3 asks for
  // gain 1.5.
  float scale = std::max(volumeScale, 0.0f);
  VoiceId voice = Runtime::Get().System<AudioMixer>().Play(std::move(oneShot), {Gain(scale), _pitch, false, channel});
  // Keeps the scale, not the finished gain, so UpdateVoices can recompute it: scale 0.5 gives 0.25
  // at volume 0.5 and 0.5 once the volume is 1.
  if (voice) _oneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
  if (AudioMixer* mixer = ExistingMixer()) {
    mixer->Stop(_main);
    for (const Playing& p : _oneShots) mixer->Stop(p.voice);
  }
  _main = {};
  _oneShots.clear();
  _paused = false;
}

void AudioSource::Pause() {
  AudioMixer* mixer = ExistingMixer();
  if (!mixer) return;
  _paused = true;
  mixer->SetPaused(_main, true);
  for (const Playing& p : _oneShots) mixer->SetPaused(p.voice, true);
}

void AudioSource::UnPause() {
  AudioMixer* mixer = ExistingMixer();
  if (!mixer) return;
  _paused = false;
  mixer->SetPaused(_main, false);
  for (const Playing& p : _oneShots) mixer->SetPaused(p.voice, false);
}

bool AudioSource::IsPlaying() const {
  AudioMixer* mixer = ExistingMixer();
  if (!mixer || _paused) return false;
  Prune();
  return mixer->IsActive(_main) || !_oneShots.empty();
}

// Const because IsPlaying needs it, hence the mutable list. Without a mixer nothing can be
// sounding, so every entry goes.
void AudioSource::Prune() const {
  AudioMixer* mixer = ExistingMixer();
  if (!mixer) {
    _oneShots.clear();
    return;
  }
  std::erase_if(_oneShots, [&](const Playing& p) { return !mixer->IsActive(p.voice); });
}

float AudioSource::PlaybackTime() const {
  AudioMixer* mixer = ExistingMixer();
  return mixer ? mixer->Position(_main) : 0;
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  UpdateVoices();
}

void AudioSource::SetPitch(float pitch) {
  _pitch = std::clamp(pitch, 0.0f, AudioMixer::MAX_PITCH);
  UpdateVoices();
}

// Leaves _volume untouched and stops no voice, so unmuting brings back the former gain.
void AudioSource::SetMute(bool mute) {
  _mute = mute;
  UpdateVoices();
}

// Reaches the main voice only; one-shots are always started without looping.
void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (AudioMixer* mixer = ExistingMixer()) mixer->SetLoop(_main, loop);
}

void AudioSource::UpdateVoices() {
  AudioMixer* mixer = ExistingMixer();
  if (!mixer) return;
  mixer->SetVolume(_main, Gain(1));
  mixer->SetPitch(_main, _pitch);
  Prune();
  for (const Playing& p : _oneShots) {
    mixer->SetVolume(p.voice, Gain(p.scale));
    mixer->SetPitch(p.voice, _pitch);
  }
}

// OnDisabled has stopped everything, so enabling again starts the clip anew.
void AudioSource::OnEnabled() {
  if (playOnWake && clip) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

}  // namespace engine
