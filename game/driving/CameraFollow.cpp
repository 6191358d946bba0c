/*
 * Moves the camera, once the frame is done, to the followed car plus an offset scaled by zoom and
 * screen shape. The first frame finds the car and stores the starting half-height that later zoom
 * is measured against. A pan request sets _panned and starts a tween, and the follow then stands
 * aside while the state is MINIGAME.
 */
#include "game/driving/CameraFollow.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Runtime.h"
#include "game/driving/CarController.h"
#include "game/driving/LevelManager.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(CameraFollow)
void CameraFollow::Describe(engine::TypeBuilder<CameraFollow>& t) {
  t.Field("_maxX", &CameraFollow::_maxX)
      .Field("offset", &CameraFollow::offset)
      .Field("referenceAspect", &CameraFollow::referenceAspect)
      .Field("targetHalfLength", &CameraFollow::targetHalfLength);
}

void CameraFollow::OnEnabled() { MiniGameScript::PanCameraEvent.Add(this, &CameraFollow::PanCameraForMiniGame); }
void CameraFollow::OnDisabled() { MiniGameScript::PanCameraEvent.Remove(this, &CameraFollow::PanCameraForMiniGame); }

void CameraFollow::OnFirstFrame() {
  _camera = GetComponent<engine::Camera>();
  if (_camera) _referenceSize = _camera->orthographicSize;
  if (auto* car = engine::Runtime::FindObjectOfType<CarController>()) _target = &car->GetTransform();
}

void CameraFollow::OnAfterFrame() {
  engine::Transform* target = _target.Get();
  if (!target) return;
  // A pan asked for outside MINIGAME loses its flag here, and the follow writes over the tween.
  if (_panned && LevelManager::GameState() == GameState::MINIGAME) return;
  _panned = false;
  engine::Vec3 p = target->position() + FramedOffset();
  GetTransform().SetPosition({std::min(p.x, _maxX), p.y, p.z});
}

engine::Vec3 CameraFollow::FramedOffset() const {
  engine::Camera* cam = _camera.Get();
  if (!cam || _referenceSize <= 0 || referenceAspect <= 0) return offset;
  float zoom = cam->orthographicSize / _referenceSize;
  float across = zoom * std::min(1.0f, cam->Aspect() / referenceAspect);  // the view's width against the laid-out one
  // With offset.x 4, half-length 2 and across 0.5 this gives (4 + 2) * 0.5 - 2 = 1: the rear end
  // goes from 6 to 3 units off centre, in a view half as wide.
  return {(offset.x + targetHalfLength) * across - targetHalfLength, offset.y * zoom, offset.z};
}

void CameraFollow::PanCameraForMiniGame(engine::Vec3 pos, float duration, engine::Ease ease) {
  _panned = true;
  engine::Tween::Move(Owner(), pos, duration).SetEase(ease);
}

}  // namespace game
