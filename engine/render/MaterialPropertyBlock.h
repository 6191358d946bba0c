// A per-renderer property set: values that override the material's for one renderer only, without
// copying the material. Renderer::SetPropertyBlock copies the set into the renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/render/ShaderProperties.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetFloat(const std::string& property, float value) { _properties.SetFloat(property, value); }
  void SetInt(const std::string& property, int value) { _properties.SetFloat(property, static_cast<float>(value)); }
  void SetVector(const std::string& property, Vec4 value) { _properties.SetVector(property, value); }
  void SetColor(const std::string& property, Color value) { _properties.SetColor(property, value); }
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    _properties.SetTexture(property, std::move(texture));
  }
  void SetMatrix(const std::string& property, const Mat4& value) { _properties.SetMatrix(property, value); }

  float GetFloat(const std::string& property) const;
  Vec4 GetVector(const std::string& property) const;
  Color GetColor(const std::string& property) const;
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  Mat4 GetMatrix(const std::string& property) const;
  bool HasProperty(const std::string& property) const { return _properties.Has(property); }

  bool IsEmpty() const { return _properties.Empty(); }
  void Clear() { _properties.Clear(); }

  const ShaderProperties& Properties() const { return _properties; }

 private:
  ShaderProperties _properties;
};

}  // namespace engine
