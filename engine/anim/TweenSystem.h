// Advances the running tweens: frame tweens after the frame's updates, physics tweens in each physics
// step before the simulation (a platform moved by a tween carries what stands on it in the same step).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReusedList.h"

namespace engine {

class SceneObject;

struct TweenState {
  enum class Kind { Move, MoveLocal, Scale, RotateZ, Value };
  Kind kind = Kind::Value;
  Ref<SceneObject> target;
  bool hasTarget = false;
  Vec3 from, to;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  bool started = false;
  bool finished = false;
  Ease ease = Ease::Linear;
  TweenUpdate update = TweenUpdate::Frame;
  std::function<void(float)> onValue;
  std::function<void()> onComplete;
};

class TweenSystem : public EngineSystem {
 public:
  // Before the physics world steps and before animators.
  int Order() const override { return -100; }
  void OnPhysicsStep(float stepSeconds) override;
  void OnAnimate(float deltaTime) override;
  void OnShutdown() override { _tweens.clear(); }

  std::shared_ptr<TweenState> Add(TweenState state);
  int KillAll(const SceneObject& target, bool complete);
  void Kill(TweenState& state, bool complete);
  size_t ActiveCount() const { return _tweens.size(); }

 private:
  void Advance(TweenUpdate mode, float dt);
  // Applies the value at the tween's progress; false when its target is gone.
  static bool Apply(TweenState& s);
  static void Finish(TweenState& s);

  std::vector<std::shared_ptr<TweenState>> _tweens;
  ReusedList<std::shared_ptr<TweenState>> _snapshot;
};

}  // namespace engine
