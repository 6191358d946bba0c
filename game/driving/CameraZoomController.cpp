/*
 * Eases the camera's orthographic size between two values when mini-game events ask for it. Each
 * event starts a Zoom routine and tells the paint panel's listeners to show or hide; the routine
 * then runs on by itself, one step per frame.
 */
#include "game/driving/CameraZoomController.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/driving/CameraFollow.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(CameraZoomController)
void CameraZoomController::Describe(engine::TypeBuilder<CameraZoomController>& t) {
  t.Field("orthoSize", &CameraZoomController::orthoSize)
      .Field("actualOrthoSize", &CameraZoomController::actualOrthoSize)
      .Field("fovZoomSpeed", &CameraZoomController::fovZoomSpeed);
}

void CameraZoomController::OnWake() {
  cameraFollow = engine::Runtime::FindObjectOfType<CameraFollow>();
  // Added on wake and removed on destruction, so disabling the component does not unsubscribe it.
  MiniGameScript::changeFOVForCarColoringMiniGame.Add(this, &CameraZoomController::ChangeFOV);
  MiniGameScript::changeFOVAfterMiniGameComplete.Add(this, &CameraZoomController::ChangeFOVOnGameComplete);
}

void CameraZoomController::OnDestroyed() {
  MiniGameScript::changeFOVForCarColoringMiniGame.Remove(this, &CameraZoomController::ChangeFOV);
  MiniGameScript::changeFOVAfterMiniGameComplete.Remove(this, &CameraZoomController::ChangeFOVOnGameComplete);
}

void CameraZoomController::ChangeFOV() {
  StartRoutine(Zoom(orthoSize));
  if (enablePaintPanel.HasListeners()) enablePaintPanel.Invoke(true);
}

void CameraZoomController::ChangeFOVOnGameComplete() {
  StartRoutine(Zoom(actualOrthoSize));
  if (enablePaintPanel.HasListeners()) enablePaintPanel.Invoke(false);
}

// One routine per request; each keeps adjusting until it is within reach of its own target.
engine::Routine CameraZoomController::Zoom(float target) {
  engine::Ref<CameraZoomController> self(this);
  while (true) {
    // Looked up afresh on every pass, because the controller or the camera may go away between
    // frames; the routine then ends.
    engine::Camera* cam = self && self->cameraFollow ? self->cameraFollow->GetComponent<engine::Camera>() : nullptr;
    if (!cam) co_return;
    float s = cam->orthographicSize;
    // Each step covers a share of the remaining gap, so the steps keep shrinking; the snap gives
    // the loop a definite end.
    if (std::fabs(s - target) <= SNAP_DISTANCE) {
      cam->orthographicSize = target;
      co_return;
    }
    // From 12 towards 3 at speed 0.5, a frame of 0.02 s gives a factor of 0.01, so the size
    // becomes 11.91.
    cam->orthographicSize = engine::Mathf::Lerp(s, target, self->fovZoomSpeed * engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
}

}  // namespace game
