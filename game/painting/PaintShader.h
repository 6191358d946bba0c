// The paint shader: the paint buffer copied with one brush stamp applied. Inputs are the paint
// material's properties ("_BrushTex" placed at "_BrushPosition" through "_TRSMatrix", tinted by
// "_BrushColor", weighted by "_BrushOpacity", erasing when "_UseEraser" is 1); the buffer is the blit's
// source ("_MainTex"), or "_BufferTex" when the blit has none. Pixels outside the brush stay as they are.
#pragma once

#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
}

namespace game {

class PaintShader final : public engine::Shader {
 public:
  static constexpr const char* NAME = "Painting/Paint";
  void Render(engine::ShaderPass& pass) const override;
  // The pixels of a width x height buffer that the material's next stamp may change (rows from the
  // bottom, as textures store them); empty when it changes none.
  static engine::Texture::Area StampArea(const engine::Material& material, int width, int height);
};

}  // namespace game
