// A per-renderer property set: values that override the material's for one renderer only, without
// copying the material. Renderer::SetPropertyBlock copies the set into the renderer.
#pragma once

#include "engine/render/PropertySet.h"

namespace engine {

class MaterialPropertyBlock : public PropertySet {
 public:
  MaterialPropertyBlock() = default;
  bool IsEmpty() const { return _properties.Empty(); }
  void Clear() { _properties.Clear(); }
};

}  // namespace engine
