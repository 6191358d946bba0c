/*
 * Loads the switch sound on waking, then on PlayOnAnimation shows the on state, plays the sound
 * and schedules PlayOffAnimation after offAnimationDealy. Animator and sound are each optional:
 * without one, the other still works.
 */
#include "game/attractions/SwitchScript.h"

#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(SwitchScript)
void SwitchScript::Describe(engine::TypeBuilder<SwitchScript>& t) {
  t.Field("_animStateOn", &SwitchScript::_animStateOn)
      .Field("_animStateOff", &SwitchScript::_animStateOff)
      .Field("offAnimationDealy", &SwitchScript::offAnimationDealy)
      .Field("switchSound", &SwitchScript::switchSound);
}

void SwitchScript::OnWake() {
  _anim = GetComponent<engine::Animator>();
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || switchSound.empty()) return;
  // The load may finish much later, so the callback holds a Ref and tests it before touching the
  // switch.
  engine::Ref<SwitchScript> self(this);
  audio->LoadAudioClip(switchSound, [self](const std::string& key) {
    // A failed load reports an empty key, which makes PlayOnAnimation skip the sound.
    if (self) self->switchSound = key;
  });
}

void SwitchScript::PlayOnAnimation() {
  if (engine::Animator* anim = _anim.Get()) anim->Play(_animStateOn, 0, 0);
  if (AudioSystem* audio = AudioSystem::Instance(); audio && !switchSound.empty()) audio->PlayOneShot(switchSound);
  Invoke(&SwitchScript::PlayOffAnimation, offAnimationDealy);
}

void SwitchScript::PlayOffAnimation() {
  if (engine::Animator* anim = _anim.Get()) anim->Play(_animStateOff, 0, 0);
}

}  // namespace game
