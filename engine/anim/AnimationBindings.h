// The properties animation states can key, by name, each with the kind of value it takes and how it
// is written to a scene object. The transform and active properties are built in; other modules add
// theirs ("color", "alpha", "sprite" for images and sprite renderers) from their own source files.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimationValue.h"

namespace engine {

class SceneObject;

struct AnimationBinding {
  std::string property;
  AnimationValue::Kind kind = AnimationValue::Kind::Float;
  // Writes a sampled value; an object without the property's component is left alone.
  std::function<void(SceneObject&, const AnimationValue&)> apply;
};

class AnimationBindings {
 public:
  // Built in: "localPosition" and "localScale" (vectors), "rotation" (degrees about the view axis),
  // "active" (truth value).
  static const AnimationBinding* Find(const std::string& property);
  // Adds or replaces a property; returns true so it can initialise a static in the adding file.
  static bool Add(const std::string& property, AnimationValue::Kind kind,
                  std::function<void(SceneObject&, const AnimationValue&)> apply);

 private:
  static std::map<std::string, AnimationBinding>& Table();
};

}  // namespace engine
