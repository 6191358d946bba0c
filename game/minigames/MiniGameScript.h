// A mini-game started at a course marker: it pans and zooms the camera, announces its start and end,
// and goes away after its end. The level and the camera meet it only through these class-wide events.
#pragma once

#include "engine/anim/Easing.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class MiniGameScript : public engine::Behaviour {
  DD_TYPE(MiniGameScript)
 public:
  // The pause before the camera pan, and how long after its end a mini-game goes away.
  static constexpr float START_DELAY = 1.0f;
  static constexpr float DESTROY_DELAY = 3.0f;

  // The opening is over; the argument is the mini-game that starts.
  static inline engine::Event<MiniGameScript*> OnMiniGameStarted;
  // The mini-game ends; the argument is the mini-game that ends.
  static inline engine::Event<MiniGameScript*> OnMiniGameEnded;
  // Asks the camera to move to a world position over a duration with an easing.
  static inline engine::Event<engine::Vec3, float, engine::Ease> PanCameraEvent;
  // Asks the camera to zoom in for the mini-game, and back out after it.
  static inline engine::Event<> changeFOVForCarColoringMiniGame;
  static inline engine::Event<> changeFOVAfterMiniGameComplete;

  void OnWake() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  engine::Routine StartMiniGane();
  void PanCamera();
  // Announces the end, asks the camera back out and goes away a little later. Every call does all
  // three again.
  void StopMiniGane();
  void DestroyThisGAmeObject();
  // Authoring aid: takes the camera's present position as the pan target.
  void CacheCameraPosInEdito();

  // Where the camera pans to, how long the pan (and the wait after it) takes, and its easing.
  engine::Vec3 cameraPanPos;
  float cameraPanDuration = 2.0f;
  engine::Ease cameraTweenEase = engine::Ease::Linear;
};

}  // namespace game
