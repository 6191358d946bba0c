// Advances the enabled animators once a frame, after the frame's updates.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/ReusedList.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  void OnAnimate(float deltaTime) override;
  void OnShutdown() override { _animators.clear(); }
  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  std::vector<Ref<Animator>> _animators;
  ReusedList<Ref<Animator>> _snapshot;
};

}  // namespace engine
