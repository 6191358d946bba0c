// "Sprites/Default": the texture times the material's "_Color". Sprite renderers that use it draw
// straight from the sprite's texture, tinted by the renderer's colour on the way.
#pragma once

#include "engine/render/Shader.h"

namespace engine {

class DefaultSpriteShader final : public Shader {
 public:
  void Render(ShaderPass& pass) const override;
  bool IsDefaultSprite() const override { return true; }
};

}  // namespace engine
