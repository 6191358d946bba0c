// Sound effects and music by id. A load reports the key under which the clip is held (the id, or
// empty on failure); effects fire once and overlap on one source, music loops on another.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AssetLoad.h"
#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class AudioSystem : public engine::Behaviour {
  DD_TYPE(AudioSystem)
 public:
  using KeyCallback = std::function<void(const std::string& key)>;

  static AudioSystem* Instance() { return _instance.Get(); }

  void Init();
  void LoadAudioClip(const std::string& id, KeyCallback callback);
  void LoadAudioClip(const engine::AssetReference& reference, const std::string& id, KeyCallback callback);
  void PlayOneShot(const std::string& key);
  void LoadBGMusic(const std::string& id, KeyCallback callback);
  void LoadBGMusic(const engine::AssetReference& reference, const std::string& id, KeyCallback callback);
  void PlayBGMusic(const std::string& key);
  void StartAudio();
  void StopAudio();

  // The usual music callback of scene controllers: play what was loaded.
  static KeyCallback PlayLoadedMusic();

 private:
  using ClipLoad = engine::AssetLoad<engine::AudioClip>;
  engine::Routine LoadClipRoutine(std::string id, KeyCallback callback);
  engine::Routine LoadReferenceRoutine(engine::AssetReference reference, std::string key, bool music,
                                       KeyCallback callback);
  engine::Routine LoadMusicRoutine(std::string id, KeyCallback callback);

  static inline engine::Ref<AudioSystem> _instance;
  engine::Ref<engine::AudioSource> _sfxPlayer;
  engine::Ref<engine::AudioSource> _bgmPlayer;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _audioLibrary;
  std::map<engine::AssetReference, std::string> _sfxReferences;
  std::map<std::string, std::shared_ptr<ClipLoad>> _loadingClip;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _bgLibrary;
  std::map<engine::AssetReference, std::string> _bgmReferences;
};

}  // namespace game
