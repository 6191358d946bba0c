// The sounds of one mini-game: a jingle when it starts and one when it ends. It sits beside the
// mini-game's script and answers only that mini-game's announcements.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class MiniGameScript;

class MiniGameSounds : public engine::Behaviour {
  DD_TYPE(MiniGameSounds)
 public:
  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void CbOnMiniGameStarted(MiniGameScript* miniGame);
  void CbOnMiniGameEnded(MiniGameScript* miniGame);

  std::string startSFX;
  std::string endSFX;

 private:
  void Play(MiniGameScript* miniGame, const std::string& key);
};

}  // namespace game
