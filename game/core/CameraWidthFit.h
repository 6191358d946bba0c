// Keeps at least a given width of the world in view: on a screen narrower than the scene was laid out
// for (a 4:3 tablet), the camera's orthographic size grows until that width fits; on wider screens the
// size set in the scene stands.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CameraWidthFit : public engine::Behaviour {
  DD_TYPE(CameraWidthFit)
 public:
  float minimumWidth = 0;  // world units; 0 leaves the camera alone

  void OnWake() override;
  void OnFrame() override;
  // The orthographic size that shows minimumWidth at this aspect, never below the scene's own.
  static float FittedSize(float sceneSize, float minimumWidth, float aspect);

 private:
  engine::Ref<engine::Camera> _camera;
  float _sceneSize = 0;
};

}  // namespace game
