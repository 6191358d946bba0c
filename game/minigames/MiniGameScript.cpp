/*
 * Runs a mini-game from its opening to its removal. The first frame starts a routine that waits,
 * broadcasts the camera pan, waits again, then asks for the zoom and announces the start. The end
 * arrives through SpritePaint's event or a direct StopMiniGane call, and a delayed destroy
 * follows.
 */
#include "game/minigames/MiniGameScript.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/MethodRegistry.h"
#include "game/driving/CameraFollow.h"
#include "game/painting/SpritePaint.h"

namespace game {

DD_REGISTER_COMPONENT(MiniGameScript)
DD_REGISTER_METHOD(MiniGameScript, StopMiniGane)
DD_REGISTER_METHOD(MiniGameScript, CacheCameraPosInEdito)
void MiniGameScript::Describe(engine::TypeBuilder<MiniGameScript>& t) {
  t.Field("cameraPanPos", &MiniGameScript::cameraPanPos)
      .Field("cameraPanDuration", &MiniGameScript::cameraPanDuration)
      .Field("cameraTweenEase", &MiniGameScript::cameraTweenEase);
}

// The event is static and outlives this object, so OnDestroyed has to take the handler off again.
void MiniGameScript::OnWake() { SpritePaint::stopColoringMiniGame.Add(this, &MiniGameScript::StopMiniGane); }

void MiniGameScript::OnFirstFrame() { StartRoutine(StartMiniGane()); }

void MiniGameScript::OnDestroyed() {
  SpritePaint::stopColoringMiniGame.Remove(this, &MiniGameScript::StopMiniGane);
}

engine::Routine MiniGameScript::StartMiniGane() {
  // The object can be destroyed while the routine is suspended, so this reference is tested after
  // each wait before a member is read. With the default times the start is announced 1 + 2 = 3
  // seconds in.
  engine::Ref<MiniGameScript> self(this);
  co_await engine::Seconds(START_DELAY);
  if (!self) co_return;
  self->PanCamera();
  // The wait runs whether or not a camera took the pan, so every mini-game opens at the same pace.
  co_await engine::Seconds(self->cameraPanDuration);
  if (!self) co_return;
  if (changeFOVForCarColoringMiniGame.HasListeners()) changeFOVForCarColoringMiniGame.Invoke();
  // Tested once more because a zoom listener may have destroyed the mini-game.
  if (self && OnMiniGameStarted.HasListeners()) OnMiniGameStarted.Invoke(self.Get());
}

void MiniGameScript::PanCamera() {
  if (PanCameraEvent.HasListeners()) PanCameraEvent.Invoke(cameraPanPos, cameraPanDuration, cameraTweenEase);
}

void MiniGameScript::StopMiniGane() {
  if (OnMiniGameEnded.HasListeners()) OnMiniGameEnded.Invoke(this);
  if (changeFOVAfterMiniGameComplete.HasListeners()) changeFOVAfterMiniGameComplete.Invoke();
  Invoke(&MiniGameScript::DestroyThisGAmeObject, DESTROY_DELAY);
}

void MiniGameScript::DestroyThisGAmeObject() { engine::Destroy(Owner()); }

void MiniGameScript::CacheCameraPosInEdito() {
  if (auto* follow = engine::Runtime::FindObjectOfType<CameraFollow>())
    cameraPanPos = follow->GetTransform().position();
}

}  // namespace game
