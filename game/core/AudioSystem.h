// Sound effects and music by id. A load reports the key under which the clip is held (the id, or
// empty on failure); effects fire once and overlap on one source, music loops on another. Music and
// effects play on the mixer's two channels, at the levels a parent sets (kept in the preferences).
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

  // Preferences keys of the sound levels (0 to 1) and of the mute for everything (1 muted).
  static inline const std::string MUSIC_VOLUME_KEY = "MUSIC_VOLUME";
  static inline const std::string EFFECTS_VOLUME_KEY = "EFFECTS_VOLUME";
  static inline const std::string SOUND_MUTED_KEY = "SOUND_MUTED";
  // A new music level is reached over this long; effects change at once.
  static constexpr float MUSIC_FADE_SECONDS = 0.6f;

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

  // The levels a parent set; each change is applied at once, saved and logged.
  float MusicVolume() const { return _musicVolume; }
  float EffectsVolume() const { return _effectsVolume; }
  bool Muted() const { return _muted; }
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetMuted(bool muted);

  // The usual music callback of scene controllers: play what was loaded.
  static KeyCallback PlayLoadedMusic();

 private:
  using ClipLoad = engine::AssetLoad<engine::AudioClip>;
  engine::Routine LoadClipRoutine(std::string id, KeyCallback callback);
  engine::Routine LoadReferenceRoutine(engine::AssetReference reference, std::string key, bool music,
                                       KeyCallback callback);
  engine::Routine LoadMusicRoutine(std::string id, KeyCallback callback);
  // Hands the levels to the mixer (music fading unless at once), saves and logs them.
  void ApplyLevels(bool atStart);
  engine::Routine FadeMusic(float to);

  static inline engine::Ref<AudioSystem> _instance;
  engine::Ref<engine::AudioSource> _sfxPlayer;
  engine::Ref<engine::AudioSource> _bgmPlayer;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _audioLibrary;
  std::map<engine::AssetReference, std::string> _sfxReferences;
  std::map<std::string, std::shared_ptr<ClipLoad>> _loadingClip;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _bgLibrary;
  std::map<engine::AssetReference, std::string> _bgmReferences;
  float _musicVolume = 1;
  float _effectsVolume = 1;
  bool _muted = false;
  engine::RoutineHandle _musicFade;
};

}  // namespace game
