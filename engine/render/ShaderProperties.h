// Named shader inputs (floats, vectors and colours, textures, matrices) as a material or a per-renderer
// property set holds them. Colours are stored as vectors (r, g, b, a), so either getter reads either.
// A texture's scale and offset live in the vector "<name>_ST" (scale x, scale y, offset x, offset y).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class ShaderProperties {
 public:
  using Value = std::variant<float, Vec4, std::shared_ptr<Texture>, Mat4>;

  void SetFloat(const std::string& name, float value) { Set(name, value); }
  void SetVector(const std::string& name, Vec4 value) { Set(name, value); }
  void SetColor(const std::string& name, Color c) { Set(name, Vec4{c.r, c.g, c.b, c.a}); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { Set(name, std::move(texture)); }
  void SetMatrix(const std::string& name, const Mat4& m) { Set(name, m); }

  // nullptr when the property is unset or holds another kind of value.
  const float* FindFloat(const std::string& name) const { return FindAs<float>(name); }
  const Vec4* FindVector(const std::string& name) const { return FindAs<Vec4>(name); }
  const Mat4* FindMatrix(const std::string& name) const { return FindAs<Mat4>(name); }
  // Whether a texture property is set (possibly to none), and its texture.
  bool HasTexture(const std::string& name) const { return FindAs<std::shared_ptr<Texture>>(name) != nullptr; }
  Texture* FindTexture(const std::string& name) const;
  std::shared_ptr<Texture> FindTextureShared(const std::string& name) const;

  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  bool Empty() const { return _entries.empty(); }
  void Clear();
  void Remove(const std::string& name);
  // Changes with every write.
  uint64_t Version() const { return _version; }

  // Appends the identity of every value (textures by serial and pixel version) to key, so a cache
  // built from these inputs can tell whether it is stale. Given `textures`, the textures' pixel versions
  // stay out of the key and the textures are listed there instead, for a cache that follows which of
  // their pixels changed.
  struct TextureInput {
    const std::string* name;
    const Texture* texture;
  };
  void AppendContentKey(std::vector<uint64_t>& key, std::vector<TextureInput>* textures = nullptr) const;

  struct Entry {
    std::string name;
    Value value;
  };
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  void Set(const std::string& name, Value v);
  const Value* Find(const std::string& name) const;
  template <class T>
  const T* FindAs(const std::string& name) const {
    const Value* v = Find(name);
    return v ? std::get_if<T>(v) : nullptr;
  }
  std::vector<Entry> _entries;
  uint64_t _version = 0;
};

}  // namespace engine
