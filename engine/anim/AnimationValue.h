// One keyframe value of an animated property: a number, a vector, a colour, a truth value or an asset
// (a sprite). Which kind a property takes is fixed by its binding.
#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

struct AnimationValue {
  enum class Kind { Float, Vector, Color, Bool, Asset };
  Kind kind = Kind::Float;
  float number = 0;
  Vec3 vector;
  engine::Color color;
  bool truth = false;
  std::shared_ptr<engine::Asset> asset;

  static AnimationValue Of(float v) {
    AnimationValue a;
    a.kind = Kind::Float;
    a.number = v;
    return a;
  }
  static AnimationValue Of(Vec3 v) {
    AnimationValue a;
    a.kind = Kind::Vector;
    a.vector = v;
    return a;
  }
  static AnimationValue Of(engine::Color v) {
    AnimationValue a;
    a.kind = Kind::Color;
    a.color = v;
    return a;
  }
  static AnimationValue Of(bool v) {
    AnimationValue a;
    a.kind = Kind::Bool;
    a.truth = v;
    return a;
  }
  static AnimationValue Of(std::shared_ptr<engine::Asset> v) {
    AnimationValue a;
    a.kind = Kind::Asset;
    a.asset = std::move(v);
    return a;
  }
};

}  // namespace engine
