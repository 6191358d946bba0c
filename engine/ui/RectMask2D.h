// Clips the drawing and the pointer hits of everything below it to its own rectangle (scrolling lists).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class SceneObject;

class RectMask2D : public Component {
  DD_TYPE(RectMask2D)

 public:
  // Whether a world point on the canvas plane lies inside every enabled mask above the object.
  static bool PassesMasks(const SceneObject& object, Vec3 worldPoint);
  bool Contains(Vec3 worldPoint) const;
};

}  // namespace engine
