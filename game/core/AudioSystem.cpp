/*
 * Keeps two separate sets of clips, effects and music, each held under a string key, with a second
 * map from asset reference to key. A load answers at once from these maps or starts a routine that
 * fills them and then reports the key; the play methods look up that key and do nothing if it is
 * not held. Init has to run first, since it sets the instance and creates the two sources.
 */
#include "game/core/AudioSystem.h"

#include "engine/core/Runtime.h"
#include "game/core/AssetLoader.h"

namespace game {

using engine::AudioClip;

DD_REGISTER_COMPONENT(AudioSystem)
void AudioSystem::Describe(engine::TypeBuilder<AudioSystem>&) {}

void AudioSystem::Init() {
  // A second instance destroys its own scene object and leaves the first one untouched, so nothing
  // may use this object after that call.
  if (_instance && _instance.Get() != this) {
    engine::DestroyImmediate(&Owner());
    return;
  }
  _instance = this;
  auto* music = GetComponent<engine::AudioSource>();
  // Music reuses a source already on this object; effects get their own on a child, so volume and
  // clip stay independent.
  _bgmPlayer = music ? music : &Owner().AddComponent<engine::AudioSource>();
  auto& sfx = engine::SceneObject::Create("SFXPlayer", &Owner());
  _sfxPlayer = &sfx.AddComponent<engine::AudioSource>();
  _audioLibrary.clear();
  _sfxReferences.clear();
  _loadingClip.clear();
  _bgLibrary.clear();
  _bgmReferences.clear();
}

// An empty or already held id calls back before this method returns; otherwise the callback comes
// from the routine.
void AudioSystem::LoadAudioClip(const std::string& id, KeyCallback callback) {
  if (id.empty()) {
    if (callback) callback("");
    return;
  }
  if (_audioLibrary.count(id)) {
    if (callback) callback(id);
    return;
  }
  StartRoutine(LoadClipRoutine(id, std::move(callback)));
}

// Parameters are taken by value because the routine outlives the caller's strings.
engine::Routine AudioSystem::LoadClipRoutine(std::string id, KeyCallback callback) {
  std::shared_ptr<ClipLoad> load;
  // Requests for an id already being loaded wait on that same load instead of asking the store
  // again.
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
    if (!_audioLibrary.count(id)) _audioLibrary[id] = load->Result();
  } else if (callback) {
    callback("");
  }
}

void AudioSystem::LoadAudioClip(const engine::AssetReference& reference, const std::string& id,
                                KeyCallback callback) {
  if (!reference.IsSet()) {
    if (callback) callback("");
    return;
  }
  // A known reference reports the key it was first stored under, even if this call passes a
  // different id.
  if (auto it = _sfxReferences.find(reference); it != _sfxReferences.end()) {
    if (callback) callback(it->second);
    return;
  }
  // Without an id, the reference's own text serves as the key.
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
  // If the key is already taken, the clip held there stays and the reference simply points to it.
  if (!library.count(key)) library[key] = load->Result();
  references[reference] = key;
  // The clip is already in its library here, so the callback may play it straight away.
  if (callback) callback(key);
}

void AudioSystem::PlayOneShot(const std::string& key) {
  if (key.empty() || !_sfxPlayer) return;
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
  // Unlike effects, music loads in flight are not shared: each call made before the first finishes
  // starts its own routine.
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

// Only mutes: the sources are not stopped, so StartAudio brings looping music back without loading
// or restarting it.
void AudioSystem::StopAudio() {
  if (_bgmPlayer) _bgmPlayer->SetVolume(0);
  if (_sfxPlayer) _sfxPlayer->SetVolume(0);
}

// The instance is looked up when the load reports, not when the callback is made. An empty key
// from a failed load is ignored by PlayBGMusic.
AudioSystem::KeyCallback AudioSystem::PlayLoadedMusic() {
  return [](const std::string& key) {
    if (auto* a = Instance()) a->PlayBGMusic(key);
  };
}

}  // namespace game
