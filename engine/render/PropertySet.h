// Typed access to a set of named shader inputs, shared by materials and per-renderer property
// blocks. A property that is not set reads as its type's neutral value: 0, the zero vector, a clear
// colour, no texture, the identity matrix.
#pragma once

#include <memory>
#include <string>

#include "engine/render/ShaderProperties.h"

namespace engine {

class Texture;

class PropertySet {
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
  int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
  Vec4 GetVector(const std::string& property) const;
  Color GetColor(const std::string& property) const;
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  Mat4 GetMatrix(const std::string& property) const;
  bool HasProperty(const std::string& property) const { return _properties.Has(property); }

  const ShaderProperties& Properties() const { return _properties; }

 protected:
  PropertySet() = default;
  PropertySet(const PropertySet&) = default;
  PropertySet& operator=(const PropertySet&) = default;
  ~PropertySet() = default;

  ShaderProperties _properties;
};

}  // namespace engine
