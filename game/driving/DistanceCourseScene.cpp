/*
 * Starts and ends a visit to a distance course, with the time scale at 1 on both sides. Retry and
 * Home both pass through Leave, which lets one departure through, silences the course and plays
 * the click before a scene change begins. The loads run as GameManager routines, so they do not
 * hang on this component's own.
 */
#include "game/driving/DistanceCourseScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/driving/GameManagers.h"

namespace game {

DD_REGISTER_COMPONENT(DistanceCourseScene)
DD_REGISTER_METHOD(DistanceCourseScene, Retry)
DD_REGISTER_METHOD(DistanceCourseScene, Home)
void DistanceCourseScene::Describe(engine::TypeBuilder<DistanceCourseScene>& t) {
  t.Field("onClickSFX", &DistanceCourseScene::onClickSFX);
}

void DistanceCourseScene::OnWake() {
  // A course left with a panel up stopped time; a course that begins runs it.
  engine::Time::SetTimeScale(1);
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<DistanceCourseScene> self(this);
  // The clip may arrive after the scene has gone, so the callback holds a Ref and tests it before
  // storing the key.
  audio->LoadAudioClip(onClickSFX, [self](const std::string& key) {
    if (self) self->onClickSFX = key;
  });
}

engine::Routine DistanceCourseScene::OnSceneLoaded(SceneNodePtr) { co_await engine::NextFrame(); }

void DistanceCourseScene::OnBack() {
  StopCourse();
  engine::Time::SetTimeScale(1);
}

void DistanceCourseScene::StopCourse() {
  for (GameManagers* course : engine::Runtime::FindObjectsOfType<GameManagers>()) {
    course->StopAllRoutines();
    // Disabling also tells CarRecovery, which checks IsEnabled, that the car is no longer driven.
    course->SetEnabled(false);
  }
}

void DistanceCourseScene::OnDestroyed() { engine::Time::SetTimeScale(1); }

bool DistanceCourseScene::Leave() {
  // A refused claim leaves _leaving false, so a later press can try again.
  if (_leaving || !SceneBuilder::ClaimChange()) return false;
  _leaving = true;
  StopCourse();
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(onClickSFX);
  engine::Time::SetTimeScale(1);
  return true;
}

void DistanceCourseScene::Retry() {
  if (!Leave()) return;
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(SceneBuilder::ReloadScene());
}

void DistanceCourseScene::Home() {
  if (!Leave()) return;
  SceneBuilder::UnwindToFirst();
  if (SceneBuilder::OnBack()) return;
  // Opened on its own: nothing to go back to, so home is loaded afresh.
  if (GameManager* gm = GameManager::Instance())
    gm->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode(Constants::SCENE_HOME, false)));
}

}  // namespace game
