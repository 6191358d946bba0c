/*
 * Loads two clips on wake and plays them on the mini-game announcements while enabled. Each string
 * field first names the clip to load and is then overwritten with the key the audio system hands
 * back, which Play uses.
 */
#include "game/minigames/MiniGameSounds.h"

#include "game/core/AudioSystem.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(MiniGameSounds)
void MiniGameSounds::Describe(engine::TypeBuilder<MiniGameSounds>& t) {
  t.Field("startSFX", &MiniGameSounds::startSFX).Field("endSFX", &MiniGameSounds::endSFX);
}

void MiniGameSounds::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<MiniGameSounds> self(this);
  // Pointers to members let one loop serve both fields, and let each callback write to the field
  // its name came from.
  for (std::string MiniGameSounds::*field : {&MiniGameSounds::startSFX, &MiniGameSounds::endSFX}) {
    if ((this->*field).empty()) continue;
    audio->LoadAudioClip(this->*field, [self, field](const std::string& key) {
      // Guards against a callback that arrives after this component is gone.
      if (self) self.Get()->*field = key;
    });
  }
}

void MiniGameSounds::OnEnabled() {
  MiniGameScript::OnMiniGameStarted.Add(this, &MiniGameSounds::CbOnMiniGameStarted);
  MiniGameScript::OnMiniGameEnded.Add(this, &MiniGameSounds::CbOnMiniGameEnded);
}

void MiniGameSounds::OnDisabled() {
  MiniGameScript::OnMiniGameStarted.Remove(this, &MiniGameSounds::CbOnMiniGameStarted);
  MiniGameScript::OnMiniGameEnded.Remove(this, &MiniGameSounds::CbOnMiniGameEnded);
}

void MiniGameSounds::CbOnMiniGameStarted(MiniGameScript* miniGame) { Play(miniGame, startSFX); }
void MiniGameSounds::CbOnMiniGameEnded(MiniGameScript* miniGame) { Play(miniGame, endSFX); }

void MiniGameSounds::Play(MiniGameScript* miniGame, const std::string& key) {
  // The events are shared by all mini-games, so a matching owner is what picks out this one's.
  if (!miniGame || &miniGame->Owner() != &Owner() || key.empty()) return;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(key);
}

}  // namespace game
