// The painted sprite's shader: the sprite's texture ("_MainTex"), its paint ("_OverlayTex") laid on it
// and, when "_BorderOpacity" is set, its outline ("_BorderTex") over both, each weighted by its opacity
// ("_BaseOpacity", "_OverlayOpacity", "_BorderOpacity"). Each pixel depends on its own texels only, so
// after a stamp the sprite is composed again only where the paint changed.
#pragma once

#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"

namespace game {

class PaintSpriteShader final : public engine::Shader {
 public:
  static constexpr const char* NAME = "Painting/Sprite";
  void Render(engine::ShaderPass& pass) const override;
  bool ComposesByArea() const override { return true; }
};

}  // namespace game
