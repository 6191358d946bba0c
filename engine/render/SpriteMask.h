// Limits where masked sprites show: a sprite renderer whose maskInteraction is VisibleInsideMask shows
// only where some enabled mask's sprite is more opaque than its alphaCutoff, VisibleOutsideMask only
// where none is. The mask itself draws nothing.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Sprite;

class SpriteMask final : public Component {
  DD_TYPE(SpriteMask)

 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;

  // Whether the mask covers the world point (its sprite's alpha there is above the cutoff).
  bool Covers(Vec3 world) const;
  // The same for a point already in the mask's local space.
  bool CoversLocal(Vec3 local) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
