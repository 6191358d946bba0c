/*
 * Turns a tap into a scene change: it claims the change, plays the click, saves the current node
 * and starts the load.
 */
#include "game/scenes/OpenSceneButton.h"

#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"

namespace game {

DD_REGISTER_COMPONENT(OpenSceneButton)
DD_REGISTER_METHOD(OpenSceneButton, Open)
void OpenSceneButton::Describe(engine::TypeBuilder<OpenSceneButton>& t) {
  t.Field("sceneId", &OpenSceneButton::sceneId).Field("onClickSFX", &OpenSceneButton::onClickSFX);
}

void OpenSceneButton::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  engine::Ref<OpenSceneButton> self(this);
  audio->LoadAudioClip(onClickSFX, [self](const std::string& key) {
    // The loaded key replaces the configured one, provided the button still exists.
    if (self) self->onClickSFX = key;
  });
}

void OpenSceneButton::Open() {
  // One change per visit: a second tap while the first is on its way does nothing.
  if (!SceneBuilder::ClaimChange()) return;
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(onClickSFX);
  SceneBuilder::SaveSceneNode();
  // Runs on the game manager, not on this button, because the button's own scene is the one being
  // left.
  if (GameManager* gm = GameManager::Instance())
    gm->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode(sceneId, false)));
}

}  // namespace game
