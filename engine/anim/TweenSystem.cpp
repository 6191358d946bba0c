/*
 * Holds the running tweens and moves them on by the time that fits their update mode. Advance adds
 * the time, Apply turns it into an eased value and writes it, and Finish marks the end and calls
 * back. Kill only flags a tween; flagged entries leave the list after the loop in Advance or
 * KillAll.
 */
#include "engine/anim/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

std::shared_ptr<TweenState> TweenSystem::Add(TweenState state) {
  auto s = std::make_shared<TweenState>(std::move(state));
  _tweens.push_back(s);
  return s;
}

void TweenSystem::OnPhysicsStep(float stepSeconds) {
  // A step stands for stepSeconds of scaled time; divided by the scale it is the real time it took.
  float scale = Time::timeScale();
  // At scale 0 nothing advances, which also avoids dividing by zero. A 0.02 s step at scale 0.5
  // advances tweens by 0.04 s.
  if (scale > 0) Advance(TweenUpdate::Physics, stepSeconds / scale);
}

void TweenSystem::OnAnimate(float deltaTime) {
  Advance(TweenUpdate::Frame, deltaTime);
  Advance(TweenUpdate::FrameUnscaled, Time::unscaledDeltaTime());
}

void TweenSystem::Advance(TweenUpdate mode, float dt) {
  // Callbacks may start or kill tweens; only the tweens present now advance in this pass.
  auto snapshot = _snapshot.Take();
  snapshot->assign(_tweens.begin(), _tweens.end());
  for (auto& sp : *snapshot) {
    TweenState& s = *sp;
    // An earlier callback in this pass may have finished this tween; the snapshot's shared pointer
    // keeps its state alive even if KillAll erased it.
    if (s.finished || s.update != mode) continue;
    s.elapsed += dt;
    if (s.elapsed < s.delay) continue;
    if (!Apply(s)) {
      s.finished = true;  // its target is gone: end without a call back
      continue;
    }
    if (s.duration <= 0 || s.elapsed - s.delay >= s.duration) Finish(s);
  }
  std::erase_if(_tweens, [](auto& p) { return p->finished; });
}

bool TweenSystem::Apply(TweenState& s) {
  SceneObject* o = s.target.Get();
  if (s.hasTarget && !o) return false;
  // The delay counts in elapsed but not in progress: delay 0.5, duration 2 and elapsed 1.5 give
  // 0.5. A duration of zero or less goes straight to the end.
  float t = s.duration <= 0 ? 1 : Mathf::Clamp01((s.elapsed - s.delay) / s.duration);
  // The start value is read on the first Apply, after the delay, so movement during the delay is
  // taken into account.
  if (!s.started) {
    s.started = true;
    if (o) {
      Transform& tr = o->GetTransform();
      switch (s.kind) {
        case TweenState::Kind::Move: s.from = tr.position(); break;
        case TweenState::Kind::MoveLocal: s.from = tr.localPosition(); break;
        case TweenState::Kind::Scale: s.from = tr.localScale(); break;
        case TweenState::Kind::RotateZ: s.from = tr.localEulerAngles(); break;
        case TweenState::Kind::Value: break;
      }
    }
  }
  float k = Easing::Evaluate(s.ease, t);
  Vec3 v = s.from + (s.to - s.from) * k;
  if (t >= 1) v = s.to;  // land exactly on the end
  switch (s.kind) {
    case TweenState::Kind::Move: o->GetTransform().SetPosition(v); break;
    case TweenState::Kind::MoveLocal: o->GetTransform().SetLocalPosition(v); break;
    case TweenState::Kind::Scale: o->GetTransform().SetLocalScale(v); break;
    case TweenState::Kind::RotateZ: {
      Vec3 e = o->GetTransform().localEulerAngles();
      // Only z is eased; x and y are read afresh, so turns made by other code are kept.
      o->GetTransform().SetLocalEulerAngles({e.x, e.y, s.from.z + (s.to.z - s.from.z) * k});
      break;
    }
    case TweenState::Kind::Value:
      if (s.onValue) {
        try {
          s.onValue(v.x);
        } catch (const std::exception& e) {
          Log::Write("Exception in tween update: ", e.what());
        }
      }
      break;
  }
  return true;
}

void TweenSystem::Finish(TweenState& s) {
  // Flagged before the callback runs, so a Kill from inside it returns at once and the callback
  // cannot run twice.
  s.finished = true;
  auto callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Write("Exception in tween completion: ", e.what());
  }
}

void TweenSystem::Kill(TweenState& s, bool complete) {
  if (s.finished) return;
  if (complete) {
    s.elapsed = s.delay + s.duration;
    if (Apply(s)) {
      Finish(s);
      return;
    }
  }
  s.finished = true;
}

int TweenSystem::KillAll(const SceneObject& target, bool complete) {
  int n = 0;
  // Completion callbacks may add tweens, so the loop runs over a copy; tweens they start are not
  // killed here.
  auto snapshot = _tweens;
  for (auto& s : snapshot) {
    if (s->finished || !s->hasTarget || s->target.Get() != &target) continue;
    Kill(*s, complete);
    ++n;
  }
  std::erase_if(_tweens, [](auto& p) { return p->finished; });
  return n;
}

}  // namespace engine
