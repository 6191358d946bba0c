// Zooms the level's camera in when a mini-game starts its colouring and back out when it ends, and
// tells the paint panel to show or hide itself. The latest request wins: a zoom asked for while another
// still runs takes over from it, so the camera always ends at the size last asked for.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CameraFollow;

class CameraZoomController : public engine::Behaviour {
  DD_TYPE(CameraZoomController)
 public:
  // Within this of its target the half-height snaps onto it.
  static constexpr float SNAP_DISTANCE = 0.1f;

  // true: show the paint panel; false: hide it.
  static inline engine::Event<bool> enablePaintPanel;

  void OnWake() override;
  void OnDestroyed() override;
  void ChangeFOV();
  void ChangeFOVOnGameComplete();

  engine::Ref<CameraFollow> cameraFollow;
  float orthoSize = 3;
  float actualOrthoSize = 12;
  float fovZoomSpeed = 0.5f;

 private:
  void StartZoom(float target);
  engine::Routine Zoom(float target);
  engine::RoutineHandle _zoom;
};

}  // namespace game
