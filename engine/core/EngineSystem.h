// An engine module that takes part in the frame (physics, pointer events, animation, drawing, audio).
// Modules create their system on first use through Runtime::System<T>().
#pragma once

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Systems run in ascending order within each phase.
  virtual int Order() const { return 0; }
  virtual void OnPhysicsStep(float /*stepSeconds*/) {}  // one simulation step and its contact hooks
  virtual void OnInput() {}                             // after devices were polled
  virtual void OnAnimate(float /*deltaTime*/) {}        // tweens and animators
  virtual void OnDraw() {}                              // drawing and presentation
  virtual void OnEndOfFrame() {}                        // after end-of-frame routines (screenshots)
  virtual void OnShutdown() {}                          // before the scenes are torn down
};

}  // namespace engine
