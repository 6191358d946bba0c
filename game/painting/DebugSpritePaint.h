// A development aid for tuning a brush: Space steps through a list of tip textures, the up and down
// arrows shrink and grow the brush, the left and right arrows turn it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace game {

class Brush;

class DebugSpritePaint : public engine::Behaviour {
  DD_TYPE(DebugSpritePaint)

 public:
  static constexpr float SCALE_STEP = 0.01f;
  static constexpr float ROTATION_STEP = 0.25f;

  std::shared_ptr<Brush> brush;
  std::vector<std::shared_ptr<engine::Texture2D>> brushTextures;
  int32_t currentTextureIndex = 0;

  void OnWake() override;
  void OnFrame() override;
};

}  // namespace game
