/*
 * Loads the confirmation sound at wake-up, then plays it and fires the animator trigger when Play
 * is called. Sound and animation are independent, so either works without the other.
 */
#include "game/painting/ConfirmFeedback.h"

#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(ConfirmFeedback)
DD_REGISTER_METHOD(ConfirmFeedback, Play)

void ConfirmFeedback::Describe(engine::TypeBuilder<ConfirmFeedback>& t) {
  t.Field("confirmSFX", &ConfirmFeedback::confirmSFX).Field("animator", &ConfirmFeedback::animator);
}

void ConfirmFeedback::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio) return;
  // The callback holds a Ref instead of a bare this, so a clip that finishes loading after the
  // component is gone changes nothing.
  engine::Ref<ConfirmFeedback> self(this);
  audio->LoadAudioClip(confirmSFX, [self](const std::string& key) {
    if (self) self->confirmSFX = key;
  });
}

void ConfirmFeedback::Play() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(confirmSFX);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(TRIGGER);
}

}  // namespace game
