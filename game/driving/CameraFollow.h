// Keeps the level's camera on the car with a fixed offset, never past a right-hand limit, and moves it
// to a point with a tween when a mini-game asks for a camera pan. A pan holds the camera for the rest
// of the mini-game; the follow resumes when the level is no longer in MINIGAME.
#pragma once

#include "engine/anim/Easing.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CameraFollow : public engine::Behaviour {
  DD_TYPE(CameraFollow)
 public:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnAfterFrame() override;
  void PanCameraForMiniGame(engine::Vec3 pos, float duration, engine::Ease ease);

  engine::Transform* Target() const { return _target.Get(); }
  engine::Camera* GetCamera() const { return _camera.Get(); }

  engine::Vec3 offset;

 private:
  engine::Ref<engine::Transform> _target;
  float _maxX = 460;
  engine::Ref<engine::Camera> _camera;
  bool _panned = false;
};

}  // namespace game
