// Scrolls a renderer's texture sideways with the car's speed (water, clouds), on the renderer's own
// copy of its material; it stands still once the level is over.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ScrollingUVs : public engine::Behaviour {
  DD_TYPE(ScrollingUVs)
 public:
  // The texture property that is scrolled.
  static inline const std::string MainTex = "_MainTex";
  // The car's speed that scrolls by one texture width a second.
  static constexpr float SPEED_PER_WIDTH = 40;

  void OnFirstFrame() override;
  void OnAfterFrame() override;

  engine::Vec2 UvOffset() const { return _uvOffset; }

  int materialIndex = 0;
  float xSpeed = 0.5f;
  engine::Ref<engine::RigidBody2D> rigidBody2d;

 private:
  engine::Vec2 _uvOffset;
  engine::Ref<engine::Renderer> _mRenderer;
};

}  // namespace game
