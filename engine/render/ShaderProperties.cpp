/*
 * Keeps named values in a flat list searched from the front, with a version that rises on each
 * set, remove and clear, even if nothing differs afterwards. Setting a known name overwrites its
 * entry in place, type included, so names stay unique and entries keep the order of first
 * insertion. The content key follows that order, so equal values inserted differently can give
 * different keys.
 */
#include "engine/render/ShaderProperties.h"

#include <cstring>
#include <functional>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Keys compare bit patterns, so 0.0 and -0.0 count as different.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void ShaderProperties::Set(const std::string& name, Value v) {
  ++_version;
  for (auto& e : _entries)
    if (e.name == name) {
      e.value = std::move(v);
      return;
    }
  _entries.push_back({name, std::move(v)});
}

const ShaderProperties::Value* ShaderProperties::Find(const std::string& name) const {
  for (auto& e : _entries)
    if (e.name == name) return &e.value;
  return nullptr;
}

Texture* ShaderProperties::FindTexture(const std::string& name) const {
  auto* t = FindAs<std::shared_ptr<Texture>>(name);
  return t ? t->get() : nullptr;
}

std::shared_ptr<Texture> ShaderProperties::FindTextureShared(const std::string& name) const {
  auto* t = FindAs<std::shared_ptr<Texture>>(name);
  return t ? *t : nullptr;
}

void ShaderProperties::Clear() {
  _entries.clear();
  ++_version;
}

void ShaderProperties::Remove(const std::string& name) {
  std::erase_if(_entries, [&](const Entry& e) { return e.name == name; });
  ++_version;
}

void ShaderProperties::AppendContentKey(std::vector<uint64_t>& key, std::vector<TextureInput>* textures) const {
  for (auto& e : _entries) {
    key.push_back(std::hash<std::string>{}(e.name));
    key.push_back(e.value.index());
    if (auto* f = std::get_if<float>(&e.value)) {
      key.push_back(Bits(*f));
    } else if (auto* v = std::get_if<Vec4>(&e.value)) {
      key.insert(key.end(), {Bits(v->x), Bits(v->y), Bits(v->z), Bits(v->w)});
    } else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&e.value)) {
      // Serial 0 stands for a property set to no texture.
      key.push_back(*t ? (*t)->Serial() : 0);
      if (!textures) {
        key.push_back(*t ? (*t)->Version() : 0);
      } else if (*t) {
        // The name points into the entry, so the list is valid only until this set is next
        // changed.
        textures->push_back({&e.name, t->get()});
      }
    } else if (auto* m = std::get_if<Mat4>(&e.value)) {
      for (float f : m->m) key.push_back(Bits(f));
    }
  }
}

}  // namespace engine
