/*
 * Keys stay ordered by time, so sampling can find the pair around a moment by binary search and
 * blend or hold the earlier one.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<AnimationKey> keys, Interpolation interpolation)
    : _keys(std::move(keys)), _interpolation(interpolation) {
  std::stable_sort(_keys.begin(), _keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, AnimationValue value) {
  // A key with an equal time goes after the existing ones, matching the stable sort in the
  // constructor.
  auto at = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, auto& k) { return t < k.time; });
  _keys.insert(at, AnimationKey{time, std::move(value)});
}

AnimationValue AnimationCurve::Sample(float time) const {
  if (_keys.empty()) return {};
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The end checks above guarantee a key on both sides, so next and next - 1 are valid.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, auto& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  using K = AnimationValue::Kind;
  if (_interpolation == Interpolation::Step || a.value.kind == K::Bool || a.value.kind == K::Asset ||
      a.value.kind != b.value.kind || b.time <= a.time)
    return a.value;
  // With keys at 1 s and 3 s, time 1.5 gives 0.25, turning values 10 and 20 into 12.5.
  float f = (time - a.time) / (b.time - a.time);
  AnimationValue v = a.value;
  switch (a.value.kind) {
    case K::Float: v.number = Mathf::LerpUnclamped(a.value.number, b.value.number, f); break;
    case K::Vector: v.vector = Vec3::Lerp(a.value.vector, b.value.vector, f); break;
    case K::Color: v.color = Color::Lerp(a.value.color, b.value.color, f); break;
    default: break;
  }
  return v;
}

}  // namespace engine
