// Keeps the level's camera on the car with a fixed offset, never past a right-hand limit, and moves it
// to a point with a tween when a mini-game asks for a camera pan. A pan holds the camera for the rest
// of the mini-game; the follow resumes when the level is no longer in MINIGAME.
//
// The offset is laid out for the camera's starting half-height on a screen of `referenceAspect`. As the
// camera zooms, and sideways on a narrower screen, the framing keeps the car's place on the screen: its
// height on the screen, and across the screen the place of its rear end (`targetHalfLength` behind the
// followed point), so a car drawn larger while the camera is close never reaches into the screen's
// corners, where the pedals are. At the starting size on a screen of that shape the offset applies as
// it stands.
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

  // The offset as it applies to the camera's present half-height and shape.
  engine::Vec3 FramedOffset() const;

  engine::Vec3 offset;
  float referenceAspect = 16.0f / 9.0f;
  float targetHalfLength = 0;  // world units from the followed point to the car's rear end

 private:
  engine::Ref<engine::Transform> _target;
  float _maxX = 460;
  engine::Ref<engine::Camera> _camera;
  float _referenceSize = 0;  // the camera's half-height on its first frame
  bool _panned = false;
};

}  // namespace game
