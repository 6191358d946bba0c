/*
 * Answers a tap with a sound, a picture change and a two-part scale bounce. Waking stores the
 * resting scale and loads the clip, whose returned key replaces tapSFX for playing.
 */
#include "game/minigames/TapToy.h"

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(TapToy)
DD_REGISTER_METHOD(TapToy, Tap)
void TapToy::Describe(engine::TypeBuilder<TapToy>& t) {
  t.Field("tapSFX", &TapToy::tapSFX).Field("pictures", &TapToy::pictures).Field("image", &TapToy::image);
}

void TapToy::OnWake() {
  if (!image) image = GetComponent<engine::UIImage>();
  // Read before a bounce can alter it, as each one starts from and returns to this value.
  _restScale = GetTransform().localScale();
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || tapSFX.empty()) return;
  engine::Ref<TapToy> self(this);
  audio->LoadAudioClip(tapSFX, [self](const std::string& key) {
    if (self) self->tapSFX = key;
  });
}

void TapToy::Tap() {
  ++_taps;
  if (AudioSystem* audio = AudioSystem::Instance(); audio && !tapSFX.empty()) audio->PlayOneShot(tapSFX);
  // The count has already gone up, so with three pictures the first taps show entries 1, 2, then
  // 0.
  if (image && !pictures.empty()) image->sprite = pictures[static_cast<size_t>(_taps) % pictures.size()];
  // A bounce that always ends at rest, however fast the taps come.
  engine::Tween::KillAll(Owner());
  GetTransform().SetLocalScale(_restScale);
  engine::Vec3 restScale = _restScale;
  engine::Ref<TapToy> self(this);
  engine::Tween::Scale(Owner(), restScale * BOUNCE_SCALE, BOUNCE_SECONDS)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self, restScale] {
        // Shrinking begins once growing completes: a rest scale of 2 reaches 2.5 and is back after
        // 0.24 seconds.
        if (self) engine::Tween::Scale(self->Owner(), restScale, BOUNCE_SECONDS).SetEase(engine::Ease::InQuad);
      });
}

}  // namespace game
