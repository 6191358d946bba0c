// Shaders are engine classes that run on the processor over pixel buffers, registered once by name
// (materials name them). A shader computes the destination of a ShaderPass from its inputs: in a blit
// the whole render texture, in a sprite pass the sprite's picture, which is then drawn like a texture.
// A sprite pass is re-run only when one of its inputs changed, so a shader must depend on nothing but
// its properties and textures.
//
//   class Tint : public engine::Shader {
//     void Render(engine::ShaderPass& p) const override {
//       auto main = p.Sampler("_MainTex");
//       engine::Color tint = p.GetColor("_Color");
//       p.ForEachPixel([&](engine::Vec2 uv) { return main.Sample(uv) * tint; });
//     }
//   };
//   DD_REGISTER_SHADER(Tint, "Custom/Tint")
#pragma once

#include <memory>
#include <string>

namespace engine {

class ShaderPass;

class Shader {
 public:
  virtual ~Shader() = default;
  virtual void Render(ShaderPass& pass) const = 0;
  // True for the default sprite shader, whose sprites the renderer draws straight from their texture.
  virtual bool IsDefaultSprite() const { return false; }
  // True for a shader whose every destination pixel depends only on its own texel of each input (point
  // samples at the pixel's texture coordinates) and that writes only ShaderPass::WriteArea(). A sprite
  // renderer then recomposes only the pixels whose texels changed since its last composition.
  virtual bool ComposesByArea() const { return false; }

  // A later registration under the same name replaces the earlier one.
  static void Register(const std::string& name, std::unique_ptr<Shader> shader);
  // nullptr when no shader has this name.
  static const Shader* Find(const std::string& name);
};

}  // namespace engine

#define DD_REGISTER_SHADER(Class, Name) DD_REGISTER_SHADER_(Class, Name, __COUNTER__)
#define DD_REGISTER_SHADER_(Class, Name, N) DD_REGISTER_SHADER__(Class, Name, N)
#define DD_REGISTER_SHADER__(Class, Name, N)                     \
  namespace {                                                    \
  [[maybe_unused]] const bool dd_shader_registered_##N = [] {    \
    ::engine::Shader::Register(Name, std::make_unique<Class>()); \
    return true;                                                 \
  }();                                                           \
  }
