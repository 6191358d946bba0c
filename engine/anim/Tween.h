// A running tween, as seen by the code that started it: move, scale or turn a scene object, or ease
// any number, over a duration with an easing, then call back once. Tweens advance after the frame's
// updates with scaled time by default; a tween may instead advance in physics steps, by the real time
// each step stands for, so it ignores the time scale.
#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Easing.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
struct TweenState;

enum class TweenUpdate {
  Frame,          // once per frame, scaled time (the default)
  FrameUnscaled,  // once per frame, real time
  Physics,        // once per physics step, ignoring the time scale
};

class Tween {
 public:
  Tween() = default;  // an empty handle

  // World position of target to `to`.
  static Tween Move(SceneObject& target, Vec3 to, float duration);
  static Tween MoveLocal(SceneObject& target, Vec3 to, float duration);
  static Tween Scale(SceneObject& target, Vec3 to, float duration);
  // Local turn about the view axis, in degrees.
  static Tween RotateZ(SceneObject& target, float toDegrees, float duration);
  // Any number; when owner is given the tween ends silently with it.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate,
                     SceneObject* owner = nullptr);

  // Stops every tween of target; with complete, each jumps to its end and calls back first.
  static int KillAll(SceneObject& target, bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(TweenUpdate mode);
  // Called once, after the end value was applied; never for a tween that was killed or whose target died.
  Tween& OnComplete(std::function<void()> callback);

  void Kill(bool complete = false);
  bool IsActive() const;
  // 0 to 1 of the duration (the delay not counted); 1 once finished.
  float Progress() const;

 private:
  friend class TweenSystem;
  explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}
  static Tween Start(TweenState state);
  std::weak_ptr<TweenState> _state;
};

}  // namespace engine
