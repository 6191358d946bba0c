// Copies a hierarchy of scene objects component by component through the registered fields.
// References into the copied hierarchy are remapped to the copies; references elsewhere are kept.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

class CopyContext;

class ObjectCopier {
 public:
  // A free prototype copy (not woken) of original and its descendants. Components whose type is not
  // registered cannot be copied: each is logged once per copy and left out.
  static std::unique_ptr<SceneObject> Copy(const SceneObject& original);
  // The same, filling ctx with original-to-copy pairs.
  static std::unique_ptr<SceneObject> Copy(const SceneObject& original, CopyContext& ctx);
};

}  // namespace engine
