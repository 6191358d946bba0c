// Keyframes of one property over a state's time, sampled with linear or stepped interpolation.
// Truth values and assets always step: they hold a key's value until the next key.
#pragma once

#include <vector>

#include "engine/anim/AnimationValue.h"

namespace engine {

struct AnimationKey {
  float time = 0;  // seconds from the state's start
  AnimationValue value;
};

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Step };

  AnimationCurve() = default;
  AnimationCurve(std::vector<AnimationKey> keys, Interpolation interpolation = Interpolation::Linear);

  // Keys are kept sorted by time.
  void AddKey(float time, AnimationValue value);
  const std::vector<AnimationKey>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  Interpolation interpolation() const { return _interpolation; }
  // Before the first key: the first value; after the last: the last.
  AnimationValue Sample(float time) const;

 private:
  std::vector<AnimationKey> _keys;
  Interpolation _interpolation = Interpolation::Linear;
};

}  // namespace engine
