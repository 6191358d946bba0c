/*
 * Loads clips on request, keeps them by key in one map for effects and one for music, and plays
 * them through two sources. Init has to run first, as it sets up the sources, empties the maps and
 * reads the stored levels. A load reports a key, which the caller hands to PlayOneShot or
 * PlayBGMusic; each looks only in its own map, so a clip loaded as an effect is not found as
 * music. Level changes all pass through ApplyLevels, which sets the mixer directly or through a
 * fade.
 */
#include "game/core/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "game/core/AssetLoader.h"

namespace game {

using engine::AudioChannel;
using engine::AudioClip;

namespace {
// A stored level outside 0..1 (or not a number, written by another tool) is brought back into it.
float StoredLevel(const std::string& key) {
  float v = engine::Preferences::GetFloat(key, 1.0f);
  // The finite test comes first because clamping cannot repair a NaN. A stored 1.7 becomes 1 and
  // -0.2 becomes 0, while NaN or infinity becomes 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
// Rounds to the nearest whole number, so 0.456 is logged as 46 and not 45.
int Percent(float v) { return static_cast<int>(std::lround(v * 100)); }
}  // namespace

DD_REGISTER_COMPONENT(AudioSystem)
void AudioSystem::Describe(engine::TypeBuilder<AudioSystem>&) {}

void AudioSystem::Init() {
  // A second copy removes its whole object at once and must return straight away, since this
  // component goes with it.
  if (_instance && _instance.Get() != this) {
    engine::DestroyImmediate(&Owner());
    return;
  }
  _instance = this;
  auto* music = GetComponent<engine::AudioSource>();
  _bgmPlayer = music ? music : &Owner().AddComponent<engine::AudioSource>();
  // Effects get a source on a child object, so the looping clip and volume of the music source
  // stay separate from theirs.
  auto& sfx = engine::SceneObject::Create("SFXPlayer", &Owner());
  _sfxPlayer = &sfx.AddComponent<engine::AudioSource>();
  _audioLibrary.clear();
  _sfxReferences.clear();
  _loadingClip.clear();
  _bgLibrary.clear();
  _bgmReferences.clear();
  _bgmPlayer->channel = AudioChannel::Music;
  _musicVolume = StoredLevel(MUSIC_VOLUME_KEY);
  _effectsVolume = StoredLevel(EFFECTS_VOLUME_KEY);
  _muted = engine::Preferences::GetInt(SOUND_MUTED_KEY, 0) != 0;
  // At start the music level is set without a fade, and nothing is saved because the values were
  // just read.
  ApplyLevels(true);
}

void AudioSystem::SetMusicVolume(float volume) {
  _musicVolume = std::clamp(volume, 0.0f, 1.0f);
  engine::Preferences::SetFloat(MUSIC_VOLUME_KEY, _musicVolume);
  ApplyLevels(false);
}

void AudioSystem::SetEffectsVolume(float volume) {
  _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
  engine::Preferences::SetFloat(EFFECTS_VOLUME_KEY, _effectsVolume);
  ApplyLevels(false);
}

void AudioSystem::SetMuted(bool muted) {
  // Muting leaves both levels untouched, so lifting it brings back, say, music at 0.4 and effects
  // at 0.7.
  _muted = muted;
  engine::Preferences::SetInt(SOUND_MUTED_KEY, muted ? 1 : 0);
  ApplyLevels(false);
}

void AudioSystem::ApplyLevels(bool atStart) {
  auto& mixer = engine::Runtime::Get().System<engine::AudioMixer>();
  float music = _muted ? 0 : _musicVolume;
  mixer.SetChannelVolume(AudioChannel::Effects, _muted ? 0 : _effectsVolume);
  // A fade still running would go on writing its old target over the new level, so it ends before
  // either branch.
  StopRoutine(_musicFade);
  if (atStart) {
    mixer.SetChannelVolume(AudioChannel::Music, music);
  } else {
    _musicFade = StartRoutine(FadeMusic(music));
    // Saved at once: what a parent set must outlive a run that is killed rather than quit.
    engine::Preferences::Save();
  }
  engine::Log::Write("Audio levels ", atStart ? "at start" : "set", ": music ", Percent(_musicVolume), " %, effects ",
                     Percent(_effectsVolume), " %, ", _muted ? "muted" : "sound on");
}

engine::Routine AudioSystem::FadeMusic(float to) {
  auto& mixer = engine::Runtime::Get().System<engine::AudioMixer>();
  // Starting from the mixer's present level avoids a jump when a fade is cut short: one from 1 to
  // 0 stopped halfway hands over at 0.5.
  float from = mixer.ChannelVolume(AudioChannel::Music);
  // Unscaled time lets the fade go on while game time is slowed or paused.
  for (float t = 0; t < MUSIC_FADE_SECONDS; t += engine::Time::unscaledDeltaTime()) {
    mixer.SetChannelVolume(AudioChannel::Music, from + (to - from) * (t / MUSIC_FADE_SECONDS));
    co_await engine::NextFrame();
  }
  // The last step in the loop falls short of the target, so the exact level is set here.
  mixer.SetChannelVolume(AudioChannel::Music, to);
}

void AudioSystem::LoadAudioClip(const std::string& id, KeyCallback callback) {
  if (id.empty()) {
    if (callback) callback("");
    return;
  }
  // A clip already held is reported before this call returns; otherwise the callback comes later,
  // from the routine.
  if (_audioLibrary.count(id)) {
    if (callback) callback(id);
    return;
  }
  StartRoutine(LoadClipRoutine(id, std::move(callback)));
}

// Id and callback are taken by value because the routine outlives the call that started it.
engine::Routine AudioSystem::LoadClipRoutine(std::string id, KeyCallback callback) {
  std::shared_ptr<ClipLoad> load;
  // Requests for an id that is still loading wait on the same load instead of starting another.
  if (auto it = _loadingClip.find(id); it != _loadingClip.end()) {
    load = it->second;
  } else {
    load = AssetLoader::Load<AudioClip>(id);
    _loadingClip[id] = load;
  }
  co_await load;
  // Removed on failure too, so a later request can try again.
  _loadingClip.erase(id);
  if (load->Result()) {
    // The callback runs before the clip enters the library: it must not expect to play it at once.
    if (callback) callback(id);
    // When several requests shared the load, the first to resume stores the clip and the rest
    // leave it.
    if (!_audioLibrary.count(id)) _audioLibrary[id] = load->Result();
  } else if (callback) {
    callback("");
  }
}

void AudioSystem::LoadAudioClip(const engine::AssetReference& reference, const std::string& id, KeyCallback callback) {
  if (!reference.IsSet()) {
    if (callback) callback("");
    return;
  }
  // A known reference reports the key it was first stored under, even if another id is passed now.
  if (auto it = _sfxReferences.find(reference); it != _sfxReferences.end()) {
    if (callback) callback(it->second);
    return;
  }
  StartRoutine(LoadReferenceRoutine(reference, id.empty() ? reference.ToString() : id, false, std::move(callback)));
}

engine::Routine AudioSystem::LoadReferenceRoutine(engine::AssetReference reference, std::string key, bool music,
                                                  KeyCallback callback) {
  auto load = AssetLoader::Load<AudioClip>(reference);
  co_await load;
  if (!load->Result()) {
    if (callback) callback("");
    co_return;
  }
  auto& library = music ? _bgLibrary : _audioLibrary;
  auto& references = music ? _bgmReferences : _sfxReferences;
  // A key already taken keeps its clip, and the reference is then tied to that key.
  if (!library.count(key)) library[key] = load->Result();
  references[reference] = key;
  // Runs after the clip is stored, so the callback may play the key at once.
  if (callback) callback(key);
}

void AudioSystem::PlayOneShot(const std::string& key) {
  if (key.empty() || !_sfxPlayer) return;
  // Uses find because indexing would add an empty entry for an unknown key.
  auto it = _audioLibrary.find(key);
  if (it == _audioLibrary.end()) return;
  _sfxPlayer->PlayOneShot(it->second);
}

void AudioSystem::LoadBGMusic(const std::string& id, KeyCallback callback) {
  if (id.empty()) {
    if (callback) callback("");
    return;
  }
  if (_bgLibrary.count(id)) {
    if (callback) callback(id);
    return;
  }
  StartRoutine(LoadMusicRoutine(id, std::move(callback)));
}

engine::Routine AudioSystem::LoadMusicRoutine(std::string id, KeyCallback callback) {
  auto load = AssetLoader::Load<AudioClip>(id);
  co_await load;
  if (!load->Result()) {
    if (callback) callback("");
    co_return;
  }
  // Two loads of the same id in flight: the first to finish enters the library, both report the id.
  if (!_bgLibrary.count(id)) _bgLibrary[id] = load->Result();
  if (callback) callback(id);
}

void AudioSystem::LoadBGMusic(const engine::AssetReference& reference, const std::string& id, KeyCallback callback) {
  if (!reference.IsSet()) {
    if (callback) callback("");
    return;
  }
  if (auto it = _bgmReferences.find(reference); it != _bgmReferences.end()) {
    if (callback) callback(it->second);
    return;
  }
  StartRoutine(LoadReferenceRoutine(reference, id.empty() ? reference.ToString() : id, true, std::move(callback)));
}

void AudioSystem::PlayBGMusic(const std::string& key) {
  if (key.empty() || !_bgmPlayer) return;
  auto it = _bgLibrary.find(key);
  if (it == _bgLibrary.end()) return;
  const auto& current = _bgmPlayer->clip;
  if (current && current->name == key) return;  // keeps playing without a restart
  _bgmPlayer->clip = it->second;
  _bgmPlayer->SetLoop(true);
  _bgmPlayer->Play();
}

void AudioSystem::StartAudio() {
  if (_bgmPlayer) _bgmPlayer->SetVolume(1);
  if (_sfxPlayer) _sfxPlayer->SetVolume(1);
}

void AudioSystem::StopAudio() {
  // Only the source volumes drop to 0; playback, clips and mixer levels are left alone, so
  // StartAudio undoes this.
  if (_bgmPlayer) _bgmPlayer->SetVolume(0);
  if (_sfxPlayer) _sfxPlayer->SetVolume(0);
}

AudioSystem::KeyCallback AudioSystem::PlayLoadedMusic() {
  // The instance is looked up when the load finishes, as it may be gone by then. A failed load
  // passes an empty key, which PlayBGMusic ignores, so the current music goes on.
  return [](const std::string& key) {
    if (auto* a = Instance()) a->PlayBGMusic(key);
  };
}

}  // namespace game
