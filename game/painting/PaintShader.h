// The paint shader: the paint buffer copied with one brush stamp applied. Inputs are the paint
// material's properties ("_BrushTex" placed at "_BrushPosition" through "_TRSMatrix", tinted by
// "_BrushColor", weighted by "_BrushOpacity", erasing when "_UseEraser" is 1); the buffer is the blit's
// source ("_MainTex"), or "_BufferTex" when the blit has none. Pixels outside the brush stay as they are.
#pragma once

#include <span>

#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Texture.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace game {

class PaintShader final : public engine::Shader {
 public:
  static constexpr const char* NAME = "Painting/Paint";
  void Render(engine::ShaderPass& pass) const override;
  // The pixels of a width x height buffer that the material's next stamp may change (rows from the
  // bottom, as textures store them); empty when it changes none.
  static engine::Texture::Area StampArea(const engine::Material& material, int width, int height);
  // The material's stamp applied straight to the buffer at each of the positions (0..1 of the buffer)
  // in turn, touching only the brush's footprints and marking their union changed once: what a blit
  // through the shader and a copy back give for each, without the copies. The painter fills a
  // stroke's way between pointer samples this way.
  static void StampInPlace(const engine::Material& material, engine::RenderTexture& buffer,
                           std::span<const engine::Vec2> positions);
};

}  // namespace game
