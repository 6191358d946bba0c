// Frame time, physics step length, time scale and target frame rate of the running engine.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled time of this frame (inside a physics step: the step length).
  static float deltaTime();
  static float unscaledDeltaTime() { return _unscaledDelta; }
  static float time() { return _inPhysicsStep ? _fixedTime : _time; }
  static float unscaledTime() { return _unscaledTime; }
  static float fixedDeltaTime() { return _fixedDelta; }
  static void SetFixedDeltaTime(float s) { _fixedDelta = s; }
  static float fixedTime() { return _fixedTime; }
  static float timeScale() { return _timeScale; }
  static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
  static int64_t frameCount() { return _frameCount; }
  static int targetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  static float maximumDeltaTime() { return _maxDelta; }
  static bool InPhysicsStep() { return _inPhysicsStep; }

 private:
  friend class Runtime;
  static void Reset();
  static inline float _delta = 0, _unscaledDelta = 0, _time = 0, _unscaledTime = 0;
  static inline float _fixedDelta = 0.02f, _fixedTime = 0, _timeScale = 1, _maxDelta = 1.0f / 3.0f;
  static inline int64_t _frameCount = 0;
  static inline int _targetFrameRate = -1;
  static inline bool _inPhysicsStep = false;
};

}  // namespace engine
