// The layout pass over one canvas tree: horizontal sizes bottom-up, then horizontal placement top-down,
// then the same vertically (heights may depend on widths).
#pragma once

namespace engine {

class SceneObject;

class LayoutRebuilder {
 public:
  static void Rebuild(SceneObject& root);
};

}  // namespace engine
