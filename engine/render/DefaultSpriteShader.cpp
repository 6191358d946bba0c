/*
 * Looks up the sampler and tint once, before the per-pixel loop, and registers the shader under
 * the name Material uses as its default.
 */
#include "engine/render/DefaultSpriteShader.h"

#include "engine/render/Material.h"
#include "engine/render/ShaderPass.h"

namespace engine {

void DefaultSpriteShader::Render(ShaderPass& pass) const {
  TextureSampler main = pass.Sampler("_MainTex");
  Color tint = pass.GetColor("_Color");
  pass.ForEachPixel([&](Vec2 uv) { return main.Sample(uv) * tint; });
}

}  // namespace engine

DD_REGISTER_SHADER(engine::DefaultSpriteShader, engine::Material::DEFAULT_SHADER)
