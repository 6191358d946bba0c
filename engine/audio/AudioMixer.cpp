/*
 * Mixes the playing voices into interleaved stereo, pulled by the audio device's callback or,
 * without a device, by OnEndOfFrame. Game calls change the voice table under _mutex; Render copies
 * the active voices under that lock, mixes the copies without it, then writes their progress back.
 * The copies hold bare sample pointers, so a clip that leaves its slot waits in _retired until the
 * renders that may read it have finished.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr int SCRATCH_FRAMES = 1024;
// A headless frame never mixes more than this, however long the frame was (a stalled test).
constexpr double MAX_HEADLESS_SECONDS = 1.0;
}  // namespace

AudioMixer::AudioMixer() {
  _device = Runtime::Get().GetPlatform().OpenAudio(
      SAMPLE_RATE, [this](float* interleaved, int frames) { Render(interleaved, frames); });
  // Room for two floats per frame, used only when OnEndOfFrame does the rendering.
  if (!_device) _scratch.resize(static_cast<size_t>(SCRATCH_FRAMES) * 2);
}

AudioMixer::~AudioMixer() { OnShutdown(); }

void AudioMixer::OnShutdown() {
  if (_device) {
    // Closing waits for a running callback, so nothing reads the clips after this.
    Runtime::Get().GetPlatform().CloseAudio();
    _device = false;
  }
  std::lock_guard lock(_mutex);
  for (Voice& v : _voices) v.active = false;
  // With the renders counted as finished, the next ReleaseRetired can let go of every retired
  // clip.
  _renderFinished = _renderStarted;
}

// Callers hold _mutex for as long as they use the pointer. Slots count from 1, so slot 1 is
// _voices[0] and slot 0 finds nothing. The generation check makes an id stale once its slot is
// reused.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id.slot == 0 || id.slot > MAX_VOICES) return nullptr;
  Voice& v = _voices[id.slot - 1];
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

// The voice must be inactive, or be overwritten under the same lock, or a later render could still
// copy its pointer. The stamp is the count of renders started: a clip stopped during render 7 is
// kept until _renderFinished reaches 7.
void AudioMixer::Retire(uint32_t index) {
  // Called with _mutex held. A render that copied the voice before this may still read its samples.
  if (_clips[index]) _retired.push_back({std::move(_clips[index]), _renderStarted});
  _clips[index].reset();
}

// Also collects the clips of voices that ended by themselves, since Render clears their active
// flag but leaves the clip in its slot.
void AudioMixer::ReleaseRetired() {
  uint64_t finished;
  {
    std::lock_guard lock(_mutex);
    for (uint32_t i = 0; i < MAX_VOICES; ++i)
      if (!_voices[i].active && _clips[i]) Retire(i);
    finished = _renderFinished;
  }
  // Runs after the lock is released, so freeing samples does not hold up a render. Render does not
  // touch _retired, but Play and Stop do, so they must share a thread with this.
  std::erase_if(_retired, [&](const Retired& r) { return r.renderStartedAtStop <= finished; });
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip || clip->Frames() == 0) return {};
  VoiceId id;
  {
    std::lock_guard lock(_mutex);
    uint32_t index = MAX_VOICES;
    for (uint32_t i = 0; i < MAX_VOICES; ++i)
      if (!_voices[i].active) {
        index = i;
        break;
      }
    if (index == MAX_VOICES) {
      // Once _warnedFull is set, further dropped sounds are not logged.
      if (!_warnedFull) Log::Write("Audio: all ", MAX_VOICES, " voices are busy; sound \"", clip->name, "\" dropped");
      _warnedFull = true;
      return {};
    }
    // The free slot may still hold the clip of a sound that ended since the last sweep.
    Retire(index);
    Voice& v = _voices[index];
    // A bare pointer, kept valid by the clip reference stored in _clips below.
    v.samples = clip->Samples().data();
    v.frames = clip->Frames();
    v.channels = clip->Channels();
    // Clip frames per output frame: a clip at half of SAMPLE_RATE gives 0.5, so it advances one
    // frame for every two put out.
    v.rateRatio = static_cast<double>(clip->Frequency()) / SAMPLE_RATE;
    v.position = 0;
    v.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    v.pitch = std::clamp(settings.pitch, 0.0f, MAX_PITCH);
    v.loop = settings.loop;
    v.channel = settings.channel;
    v.paused = false;
    v.active = true;
    ++v.generation;
    _clips[index] = std::move(clip);
    id = {index + 1, v.generation};
  }
  // Takes _mutex itself, so the block above has to release it first.
  ReleaseRetired();
  return id;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) {
    v->active = false;
    Retire(voice.slot - 1);
  }
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->pitch = std::clamp(pitch, 0.0f, MAX_PITCH);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
  std::lock_guard lock(_mutex);
  if (Voice* v = Find(voice)) v->paused = paused;
}

bool AudioMixer::IsActive(VoiceId voice) const {
  std::lock_guard lock(_mutex);
  return Find(voice) != nullptr;
}

float AudioMixer::Position(VoiceId voice) const {
  std::lock_guard lock(_mutex);
  const Voice* v = Find(voice);
  // The divisor works out to the clip's own frequency: frame 22050 of a 44100 Hz clip is 0.5
  // seconds, whatever the pitch.
  return v ? static_cast<float>(v->position / (v->rateRatio * SAMPLE_RATE)) : 0;
}

int AudioMixer::ActiveVoices() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(_mutex);
  _masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
  std::lock_guard lock(_mutex);
  return _masterVolume;
}

void AudioMixer::SetMasterPaused(bool paused) {
  std::lock_guard lock(_mutex);
  _masterPaused = paused;
}

bool AudioMixer::MasterPaused() const {
  std::lock_guard lock(_mutex);
  return _masterPaused;
}

void AudioMixer::SetChannelVolume(AudioChannel channel, float volume) {
  std::lock_guard lock(_mutex);
  _channelVolume[static_cast<size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::ChannelVolume(AudioChannel channel) const {
  std::lock_guard lock(_mutex);
  return _channelVolume[static_cast<size_t>(channel)];
}

// Adds to out rather than overwriting it, so voices sum up. At pitch 0 the step is 0: the position
// stands still and the voice does not end by itself.
void AudioMixer::MixVoice(Voice& v, float gain, float* out, int frames) {
  const double step = v.rateRatio * v.pitch;
  const double length = static_cast<double>(v.frames);
  const int stride = v.channels;
  double pos = v.position;
  for (int i = 0; i < frames; ++i) {
    if (pos >= length) {
      if (!v.loop) {
        v.active = false;
        break;
      }
      pos = std::fmod(pos, length);
    }
    // Linear interpolation between neighbouring frames; a loop reads across its seam.
    int64_t i0 = static_cast<int64_t>(pos);
    // In a 4-frame clip at position 3.25, i0 is 3 and t is 0.25. A loop blends towards frame 0,
    // while a single pass holds frame 3.
    int64_t i1 = i0 + 1 < v.frames ? i0 + 1 : (v.loop ? 0 : i0);
    float t = static_cast<float>(pos - static_cast<double>(i0));
    const float* a = v.samples + i0 * stride;
    const float* b = v.samples + i1 * stride;
    float left = a[0] + (b[0] - a[0]) * t;
    float right = stride == 2 ? a[1] + (b[1] - a[1]) * t : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    pos += step;
    // Wrapping at once keeps a looping voice's position inside the clip, so switching the loop off
    // lets the current pass finish.
    if (v.loop && pos >= length) pos = std::fmod(pos, length);
  }
  // Catches a sound whose last frame fell on the end of this block, so it does not stay active
  // until the next render.
  if (v.active && !v.loop && pos >= length) v.active = false;
  v.position = pos;
}

void AudioMixer::Render(float* interleaved, int frames) {
  // Cleared before the pause check, so a paused mix puts out silence.
  std::fill(interleaved, interleaved + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  // Guards _work and _workSlots for the whole render, and is taken before _mutex.
  std::lock_guard renderLock(_renderMutex);
  int count = 0;
  float master;
  std::array<float, 2> channels;
  uint64_t serial;
  {
    std::lock_guard lock(_mutex);
    if (_masterPaused) return;
    master = _masterVolume;
    channels = _channelVolume;
    for (uint32_t i = 0; i < MAX_VOICES; ++i)
      if (_voices[i].active && !_voices[i].paused) {
        _work[count] = _voices[i];
        _workSlots[count++] = i;
      }
    // Raised under the same lock as the copying: a clip retired earlier was not copied, and one
    // retired later carries at least this serial.
    serial = ++_renderStarted;
  }
  for (int k = 0; k < count; ++k)
    MixVoice(_work[k], _work[k].volume * channels[static_cast<size_t>(_work[k].channel)], interleaved, frames);
  {
    std::lock_guard lock(_mutex);
    for (int k = 0; k < count; ++k) {
      Voice& shared = _voices[_workSlots[k]];
      // The main thread may have stopped or replaced the voice meanwhile: then its state wins.
      if (!shared.active || shared.generation != _work[k].generation) continue;
      shared.position = _work[k].position;
      if (!_work[k].active) shared.active = false;
    }
    _renderFinished = serial;
  }
  // The master volume comes before the clamp: a sum of 1.5 at master 0.5 gives 0.75, not 0.5.
  for (int i = 0; i < frames * 2; ++i) interleaved[i] = std::clamp(interleaved[i] * master, -1.0f, 1.0f);
}

void AudioMixer::OnEndOfFrame() {
  if (!_device) {
    // No device pulls headless: mix this frame's worth of real time so sounds end when they would.
    _headlessDue += std::min<double>(Time::unscaledDeltaTime(), MAX_HEADLESS_SECONDS) * SAMPLE_RATE;
    // Works in blocks that fit the scratch buffer and carries the fraction over: 2500.5 frames due
    // become 1024, 1024 and 452, leaving 0.5 for the next frame.
    while (_headlessDue >= 1) {
      int n = static_cast<int>(std::min<double>(_headlessDue, SCRATCH_FRAMES));
      Render(_scratch.data(), n);
      if (_capturing) _capture.insert(_capture.end(), _scratch.begin(), _scratch.begin() + 2 * n);
      _headlessDue -= n;
    }
  }
  ReleaseRetired();
}

// Samples are added only by the headless path in OnEndOfFrame, so with a device the capture stays
// empty.
void AudioMixer::StartCapture() {
  _capturing = true;
  _capture.clear();
}

std::vector<float> AudioMixer::TakeCapture() {
  _capturing = false;
  return std::exchange(_capture, {});
}

}  // namespace engine
