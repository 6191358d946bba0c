// Where a scene object shows on the screen, in pixels with the origin at the bottom left: a
// user-interface element's centre through its canvas, anything else through the main camera.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class ScreenLocation {
 public:
  // None for an object outside any canvas while there is no main camera.
  static std::optional<Vec2> Of(const SceneObject& object);
};

}  // namespace engine
