// What lies under a pointer: a user-interface element or a scene object with a 2D collider.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct RaycastResult {
  Ref<SceneObject> object;
  bool isUI = false;
  Vec3 worldPosition;  // the point hit, on the canvas plane or the scene plane
  Vec2 screenPosition;
  int depth = 0;  // UI draw order within its canvas; later is nearer

  bool IsValid() const { return static_cast<bool>(object); }
};

}  // namespace engine
