// The tap mini-game's panel: hidden and inert until a mini-game starts, then shown; its play button ends
// the mini-game it belongs to.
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

  engine::Ref<MiniGameScript> miniGameScript;
  engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace game
