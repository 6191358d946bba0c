// The physics module's part in the frame: steps the Box2D world once per fixed step, dispatches the
// contact hooks after it, and toggles the debug overlay. Components reach it through
// Runtime::Get().System<PhysicsSystem2D>(); game code uses Physics2D instead.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

class PhysicsWorld2D;

class PhysicsSystem2D final : public EngineSystem {
 public:
  PhysicsSystem2D();
  ~PhysicsSystem2D() override;

  // After systems that move objects in the physics phase (tweens advancing in physics steps).
  int Order() const override { return 100; }
  void OnPhysicsStep(float stepSeconds) override;
  void OnInput() override;
  void OnShutdown() override;

  // Steps taken since the runtime started.
  uint64_t StepCount() const { return _steps; }
  PhysicsWorld2D& World() { return *_world; }

 private:
  std::unique_ptr<PhysicsWorld2D> _world;
  uint64_t _steps = 0;
};

}  // namespace engine
