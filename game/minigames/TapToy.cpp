/*
 * Turns each accepted tap into a sound, a picture change and one of three movements. Waking
 * records the scale and angle at rest, and every movement is worked out from those rather than
 * from the present pose, so quick taps cannot add up. Each movement first stops the owner's
 * running tweens. A pop also holds _popped, which shuts out taps until the bubble is back.
 */
#include "game/minigames/TapToy.h"

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_ENUM(TapReaction, {"Bounce", TapReaction::Bounce}, {"Spin", TapReaction::Spin}, {"Pop", TapReaction::Pop})
DD_REGISTER_COMPONENT(TapToy)
DD_REGISTER_METHOD(TapToy, Tap)
void TapToy::Describe(engine::TypeBuilder<TapToy>& t) {
  t.Field("tapSFX", &TapToy::tapSFX)
      .Field("pictures", &TapToy::pictures)
      .Field("image", &TapToy::image)
      .Field("reaction", &TapToy::reaction)
      .Field("soaps", &TapToy::soaps);
}

void TapToy::OnWake() {
  if (!image) image = GetComponent<engine::UIImage>();
  _restScale = GetTransform().localScale();
  _restAngle = GetTransform().localEulerAngles().z;
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || tapSFX.empty()) return;
  // The callback may come after the toy is gone, so it holds a checked reference instead of a bare
  // pointer. The key it receives is the one later taps play.
  engine::Ref<TapToy> self(this);
  audio->LoadAudioClip(tapSFX, [self](const std::string& key) {
    if (self) self->tapSFX = key;
  });
}

void TapToy::Tap() {
  if (_popped) return;  // a popped bubble is not there to tap until it comes back
  ++_taps;
  if (AudioSystem* audio = AudioSystem::Instance(); audio && !tapSFX.empty()) audio->PlayOneShot(tapSFX);
  // The count has already gone up, so with three pictures the first taps show indices 1, 2 and 0.
  if (image && !pictures.empty()) image->sprite = pictures[static_cast<size_t>(_taps) % pictures.size()];
  switch (reaction) {
    case TapReaction::Bounce: Bounce(); break;
    case TapReaction::Spin: Spin(); break;
    case TapReaction::Pop: StartRoutine(Pop()); break;
  }
}

void TapToy::Spin() {
  // One whole turn from rest, however fast the taps come.
  engine::Tween::KillAll(Owner());
  engine::Transform& t = GetTransform();
  engine::Vec3 angles = t.localEulerAngles();
  t.SetLocalEulerAngles({angles.x, angles.y, _restAngle});
  // The target lies a full turn below the rest angle, so the spin ends looking as it began.
  engine::Tween::RotateZ(Owner(), _restAngle - 360, SPIN_SECONDS).SetEase(engine::Ease::OutQuad);
}

engine::Routine TapToy::Pop() {
  _popped = true;
  engine::Tween::KillAll(Owner());
  engine::Transform& t = GetTransform();
  engine::Ref<engine::UIImage> picture = image;
  // Read before the fade starts; _popped keeps a second pop from taking a half-faded colour as the
  // one to restore.
  engine::Color rest = picture ? picture->color : engine::Color::White();
  for (float s = 0; s < POP_SECONDS; s += engine::Time::deltaTime()) {
    float k = s / POP_SECONDS;
    // Halfway, at k = 0.5, the scale is 1.35 times rest and the alpha half of its own.
    t.SetLocalScale(_restScale * (1 + (POP_SCALE - 1) * k));
    if (picture) picture->color = {rest.r, rest.g, rest.b, rest.a * (1 - k)};
    co_await engine::NextFrame();
  }
  if (picture) picture->color = {rest.r, rest.g, rest.b, 0};
  co_await engine::Seconds(POP_BACK_SECONDS);
  // A new bubble grows where the old one was.
  t.SetLocalScale(_restScale * 0.2f);
  if (picture) picture->color = rest;
  engine::Tween::Scale(Owner(), _restScale, BOUNCE_SECONDS * 2).SetEase(engine::Ease::OutQuad);
  // Taps count again while the bubble is still growing, since the next movement stops that tween
  // and starts from rest.
  _popped = false;
}

void TapToy::Bounce() {
  // A bounce that always ends at rest, however fast the taps come.
  engine::Tween::KillAll(Owner());
  GetTransform().SetLocalScale(_restScale);
  engine::Vec3 restScale = _restScale;
  engine::Ref<TapToy> self(this);
  engine::Tween::Scale(Owner(), restScale * BOUNCE_SCALE, BOUNCE_SECONDS)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self, restScale] {
        // The way back starts only when the way out is complete, and the toy may be gone by then.
        if (self) engine::Tween::Scale(self->Owner(), restScale, BOUNCE_SECONDS).SetEase(engine::Ease::InQuad);
      });
}

}  // namespace game
