/*
 * Skips loading when a key is already filled, and stays silent while a key is empty or there is no
 * audio system.
 */
#include "game/screens/ScreenSound.h"

#include "game/core/AudioSystem.h"

namespace game {

void ScreenSound::Preload(const std::string& id, std::string* key) {
  if (!key->empty()) return;
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  audio->LoadAudioClip(id, [key](const std::string& reported) { *key = reported; });
}

void ScreenSound::Play(const std::string& key) {
  if (key.empty()) return;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(key);
}

}  // namespace game
