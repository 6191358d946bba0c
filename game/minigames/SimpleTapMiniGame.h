// The tap mini-game's panel: hidden and inert until a mini-game starts, then shown; its play button ends
// the mini-game it belongs to. Once that one has ended the panel takes no more taps and fades away after
// a moment of celebration, so the child sees the drive go on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class MiniGameScript;

class SimpleTapMiniGame : public engine::Behaviour {
  DD_TYPE(SimpleTapMiniGame)
 public:
  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  // Any mini-game's start shows the panel, not only its own.
  void CbOnMingameStarted(MiniGameScript* miniGame);
  void CbOnPlayButtonClicked();
  void CbOnMiniGameEnded(MiniGameScript* miniGame);

  // How long the panel stays after its mini-game's end, and how long it takes to fade.
  static constexpr float STAY_SECONDS = 1.0f;
  static constexpr float FADE_SECONDS = 0.4f;

  engine::Ref<MiniGameScript> miniGameScript;
  engine::Ref<engine::CanvasGroup> canvasGroup;

 private:
  engine::Routine FadeAway();
  bool _ended = false;
};

}  // namespace game
