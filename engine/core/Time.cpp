/*
 * Reports the step length instead of the frame time during physics steps, and restores clocks and
 * settings to defaults.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime() { return _inPhysicsStep ? _fixedDelta : _delta; }

void Time::Reset() {
  _delta = _unscaledDelta = _time = _unscaledTime = _fixedTime = 0;
  _fixedDelta = 0.02f;
  _timeScale = 1;
  _maxDelta = 1.0f / 3.0f;
  _frameCount = 0;
  _targetFrameRate = -1;
  _inPhysicsStep = false;
}

}  // namespace engine
