/*
 * Flies a picture from its resting place to the gallery icon and plays a sound with it. OnWake has
 * to run first: it stores the start position, hides the picture and requests the sound clip. Play
 * then resets the picture and starts two tweens of equal length; the end of the move hides the
 * picture and bounces the icon.
 */
#include "game/painting/SaveFlight.h"

#include "engine/anim/Tween.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/MethodRegistry.h"
#include "engine/ui/RawImage.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(SaveFlight)
DD_REGISTER_METHOD(SaveFlight, Play)

void SaveFlight::Describe(engine::TypeBuilder<SaveFlight>& t) {
  t.Field("flyingPicture", &SaveFlight::flyingPicture)
      .Field("galleryIcon", &SaveFlight::galleryIcon)
      .Field("saver", &SaveFlight::saver)
      .Field("cameraSFX", &SaveFlight::cameraSFX);
}

void SaveFlight::OnWake() {
  if (engine::SceneObject* picture = flyingPicture.Get()) {
    _start = picture->GetTransform().localPosition();
    picture->SetActive(false);
  }
  engine::Ref<SaveFlight> self(this);
  if (AudioSystem* audio = AudioSystem::Instance())
    audio->LoadAudioClip(cameraSFX, [self](const std::string& key) {
      // The callback may run after this component is gone, hence the check; the key it brings
      // replaces the one Play passes on.
      if (self) self->cameraSFX = key;
    });
}

void SaveFlight::Play() {
  if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(cameraSFX);
  engine::SceneObject* picture = flyingPicture.Get();
  engine::Transform* icon = galleryIcon.Get();
  // The sound has been requested by now, so a missing picture or icon skips only the flight.
  if (!picture || !icon) return;
  // A save during a flight starts a new one: every save is seen.
  engine::Tween::KillAll(*picture);
  engine::Tween::KillAll(icon->Owner(), true);
  if (auto* image = picture->GetComponentInChildren<engine::RawImage>(true); image && saver && saver->ATexture)
    image->texture = saver->ATexture;
  engine::Transform& t = picture->GetTransform();
  // A flight cut short leaves the picture part way and shrunk, so position and scale are both
  // reset before the new tweens start.
  t.SetLocalPosition(_start);
  t.SetLocalScale({1, 1, 1});
  picture->SetActive(true);
  _flying = true;
  engine::Ref<SaveFlight> self(this);
  engine::Ref<engine::Transform> iconRef(icon);
  engine::Tween::Scale(*picture, {LANDED_SCALE, LANDED_SCALE, 1}, FLIGHT_SECONDS).SetEase(engine::Ease::InQuad);
  // The icon's local position is the right target only while icon and picture share a parent.
  engine::Tween::MoveLocal(*picture, icon->localPosition(), FLIGHT_SECONDS)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([self, iconRef] {
        if (!self) return;
        self->_flying = false;
        if (engine::SceneObject* p = self->flyingPicture.Get()) p->SetActive(false);
        // The icon takes the picture in with a little bounce.
        if (engine::Transform* i = iconRef.Get()) {
          i->SetLocalScale({1.3f, 1.3f, 1});
          engine::Tween::Scale(i->Owner(), {1, 1, 1}, 0.25f).SetEase(engine::Ease::OutBack);
        }
      });
}

}  // namespace game
