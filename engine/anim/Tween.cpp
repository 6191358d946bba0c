/*
 * Fills in the state of a tween, hands it to TweenSystem and keeps only a weak pointer to it.
 * Starting applies nothing yet, so setters chained onto the start call take effect before the
 * first advance. The system's list owns the state; once it is gone, setters and Kill do nothing
 * and Progress reads 1.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

TweenState ForTarget(TweenState::Kind kind, SceneObject& target, Vec3 to, float duration) {
  TweenState s;
  s.kind = kind;
  s.target = Ref<SceneObject>(target);
  // Lets the system tell a target that died, which ends the tween, from a tween that never had
  // one. The start value stays unset here because TweenSystem::Apply reads it from the target.
  s.hasTarget = true;
  s.to = to;
  s.duration = duration;
  return s;
}

}  // namespace

Tween Tween::Start(TweenState state) { return Tween(Runtime::Get().System<TweenSystem>().Add(std::move(state))); }

Tween Tween::Move(SceneObject& target, Vec3 to, float duration) {
  return Start(ForTarget(TweenState::Kind::Move, target, to, duration));
}

Tween Tween::MoveLocal(SceneObject& target, Vec3 to, float duration) {
  return Start(ForTarget(TweenState::Kind::MoveLocal, target, to, duration));
}

Tween Tween::Scale(SceneObject& target, Vec3 to, float duration) {
  return Start(ForTarget(TweenState::Kind::Scale, target, to, duration));
}

Tween Tween::RotateZ(SceneObject& target, float toDegrees, float duration) {
  return Start(ForTarget(TweenState::Kind::RotateZ, target, {0, 0, toDegrees}, duration));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate, SceneObject* owner) {
  TweenState s;
  s.kind = TweenState::Kind::Value;
  s.from = {from, 0, 0};
  s.to = {to, 0, 0};
  s.duration = duration;
  s.onValue = std::move(onUpdate);
  if (owner) {
    s.target = Ref<SceneObject>(owner);
    s.hasTarget = true;
  }
  return Start(std::move(s));
}

int Tween::KillAll(SceneObject& target, bool complete) {
  return Runtime::Get().System<TweenSystem>().KillAll(target, complete);
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = _state.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto s = _state.lock()) s->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdate(TweenUpdate mode) {
  if (auto s = _state.lock()) s->update = mode;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = _state.lock()) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = _state.lock();
  // Looks the system up only if the runtime still exists, so a handle that outlives it can be
  // killed without effect.
  auto* system = s && Runtime::Exists() ? Runtime::Get().FindSystem<TweenSystem>() : nullptr;
  if (system) system->Kill(*s, complete);
}

bool Tween::IsActive() const {
  auto s = _state.lock();
  return s && !s->finished;
}

float Tween::Progress() const {
  auto s = _state.lock();
  if (!s || s->finished) return 1;
  if (s->duration <= 0) return 0;
  // Elapsed time includes the delay: with delay 1, duration 2 and elapsed 2 this gives 0.5. During
  // the delay the difference is negative and clamps to 0.
  return Mathf::Clamp01((s->elapsed - s->delay) / s->duration);
}

}  // namespace engine
