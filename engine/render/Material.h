// What a renderer or a blit draws with: a shader, named by the name it was registered under, and the
// shader's named inputs. Materials are shared assets; a renderer's own copy (Renderer::GetMaterial)
// changes only that renderer.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/render/PropertySet.h"

namespace engine {

class Shader;
class Texture;

class Material final : public Asset, public PropertySet {
 public:
  explicit Material(std::string shaderName = DEFAULT_SHADER);
  // A copy with the same shader and properties (the renderer's own instance of a shared material).
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  static constexpr const char* DEFAULT_SHADER = "Sprites/Default";

  const std::string& ShaderName() const { return _shaderName; }
  void SetShaderName(std::string shaderName);
  // The registered shader; nullptr when none has this name.
  const Shader* GetShader() const;

  // Scale and offset of a texture property, as (1, 1) and (0, 0) until set.
  void SetTextureOffset(const std::string& property, Vec2 offset);
  void SetTextureScale(const std::string& property, Vec2 scale);
  Vec2 GetTextureOffset(const std::string& property) const;
  Vec2 GetTextureScale(const std::string& property) const;

  // Changes whenever the shader or a property changes.
  uint64_t Version() const { return _properties.Version() + _shaderVersion; }

  // Finds the texture named in a material file by address or GUID; nullptr when it is unknown. Without
  // one, textures are looked up through the current AssetResolver (the asset store).
  using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& reference)>;
  // A material file:
  //   {"shader": "Sprites/Default",
  //    "floats": {"_BrushScale": 1}, "ints": {"_UseEraser": 0},
  //    "vectors": {"_BrushPosition": [0, 0, 0, 0]}, "colors": {"_Color": [1, 1, 1, 1]},
  //    "matrices": {"_TRSMatrix": [16 numbers, column by column]},
  //    "textures": {"_MainTex": {"texture": "Art/Brush.png", "offset": [0, 0], "scale": [1, 1]}}}
  // A texture that cannot be resolved is left unset with a log line; a malformed file gives nullptr.
  static std::shared_ptr<Material> LoadFromJson(const nlohmann::json& description, const TextureResolver& resolve = {},
                                                std::string name = "");
  static std::shared_ptr<Material> LoadFromJsonText(std::string_view text, const TextureResolver& resolve = {},
                                                    std::string name = "");

 private:
  Vec4 ST(const std::string& property) const;
  std::string _shaderName;
  uint64_t _shaderVersion = 0;
};

}  // namespace engine
