/*
 * Holds a shader's name with its property values and builds materials from JSON. The shader is
 * looked up by name on each GetShader call, so no pointer to it is kept here. A texture's scale
 * and offset share one vector property, named after the texture with "_ST" added, which ST reads
 * and the setters rewrite. Loading goes section by section: a malformed value abandons the whole
 * material, while an unknown texture or shader is only logged.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetResolver.h"
#include "engine/scene/JsonText.h"

namespace engine {

Material::Material(std::string shaderName) : _shaderName(std::move(shaderName)) {}

Material::Material(const Material& other)
    : Asset(other), PropertySet(other), _shaderName(other._shaderName) {
  // The copy is not the stored asset, so it must not carry the identity under which that one is
  // found. _shaderVersion is not copied either and starts at 0.
  address.clear();
  guid.clear();
}

void Material::SetShaderName(std::string shaderName) {
  _shaderName = std::move(shaderName);
  ++_shaderVersion;
}

const Shader* Material::GetShader() const { return Shader::Find(_shaderName); }

// The vector holds the scale in x and y and the offset in z and w. The default leaves texture
// coordinates unchanged.
Vec4 Material::ST(const std::string& property) const {
  const Vec4* v = _properties.FindVector(property + "_ST");
  return v ? *v : Vec4{1, 1, 0, 0};
}

// Reads the whole vector first so that the scale survives. An offset of (0.5, 0) on a property
// never set stores (1, 1, 0.5, 0).
void Material::SetTextureOffset(const std::string& property, Vec2 offset) {
  Vec4 st = ST(property);
  _properties.SetVector(property + "_ST", {st.x, st.y, offset.x, offset.y});
}

void Material::SetTextureScale(const std::string& property, Vec2 scale) {
  Vec4 st = ST(property);
  _properties.SetVector(property + "_ST", {scale.x, scale.y, st.z, st.w});
}

Vec2 Material::GetTextureOffset(const std::string& property) const {
  Vec4 st = ST(property);
  return {st.z, st.w};
}

Vec2 Material::GetTextureScale(const std::string& property) const {
  Vec4 st = ST(property);
  return {st.x, st.y};
}

namespace {

// Writes only as many values as the array has, so the caller's defaults remain in the rest of out,
// which needs room for maxCount floats. On failure, out may already be partly written.
bool ReadNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Without a resolver of its own, a material file names textures the asset store knows.
std::shared_ptr<Texture> ResolveThroughStore(const std::string& ref) {
  AssetResolver* store = AssetResolver::Current();
  if (!store) return nullptr;
  std::string error;
  // The result is null as well when the reference names an asset that is not a Texture. The error
  // text is dropped, since the caller logs the missing texture itself.
  return std::dynamic_pointer_cast<Texture>(store->Resolve(ref, std::type_index(typeid(Texture)), error));
}

}  // namespace

std::shared_ptr<Material> Material::LoadFromJson(const nlohmann::json& j, const TextureResolver& resolve,
                                                 std::string name) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
    Log::Write("Material '", name, "' could not be read: ", why);
    return nullptr;
  };
  if (!j.is_object()) return fail("not a JSON object");
  if (!j.contains("shader") || !j["shader"].is_string()) return fail("\"shader\" must name a shader");
  auto m = std::make_shared<Material>(j["shader"].get<std::string>());
  // Copied rather than moved, because fail and the later log lines still read name.
  m->name = name;
  auto section = [&](const char* key) -> const nlohmann::json* {
    if (!j.contains(key)) return nullptr;
    return &j[key];
  };
  // Checks the shape of each section before reading any, since the loops below rely on objects. A
  // section that is present but null fails here.
  for (const char* key : {"floats", "ints", "vectors", "colors", "matrices", "textures"}) {
    const nlohmann::json* s = section(key);
    if (s && !s->is_object()) return fail(std::string("\"") + key + "\" must be an object");
  }
  if (auto* s = section("floats"))
    for (auto& [k, v] : s->items()) {
      if (!v.is_number()) return fail("float " + k + " is not a number");
      m->SetFloat(k, v.get<float>());
    }
  if (auto* s = section("ints"))
    for (auto& [k, v] : s->items()) {
      // Stricter than the floats: 1 is accepted but 1.0 is refused, whereas a float may be written
      // either way.
      if (!v.is_number_integer()) return fail("int " + k + " is not an integer");
      m->SetInt(k, v.get<int>());
    }
  for (const char* key : {"vectors", "colors"})
    if (auto* s = section(key))
      for (auto& [k, v] : s->items()) {
        // Colours default to full alpha and vectors to 0: [1, 0.5] becomes (1, 0.5, 0, 1) under
        // "colors" and (1, 0.5, 0, 0) under "vectors".
        float f[4] = {0, 0, 0, std::string(key) == "colors" ? 1.0f : 0.0f};
        if (!ReadNumbers(v, 2, 4, f)) return fail(std::string(key) + " " + k + " needs 2 to 4 numbers");
        m->SetVector(k, {f[0], f[1], f[2], f[3]});
      }
  if (auto* s = section("matrices"))
    for (auto& [k, v] : s->items()) {
      Mat4 mat;
      if (!ReadNumbers(v, 16, 16, mat.m)) return fail("matrix " + k + " needs 16 numbers");
      m->SetMatrix(k, mat);
    }
  if (auto* s = section("textures"))
    for (auto& [k, v] : s->items()) {
      std::string ref;
      if (v.is_string()) {
        ref = v.get<std::string>();
      } else if (v.is_object()) {
        if (v.contains("texture")) {
          if (!v["texture"].is_string()) return fail("texture " + k + " must name a texture");
          ref = v["texture"].get<std::string>();
        }
        float off[2] = {0, 0}, scale[2] = {1, 1};
        if (v.contains("offset") && !ReadNumbers(v["offset"], 2, 2, off)) return fail("offset of " + k);
        if (v.contains("scale") && !ReadNumbers(v["scale"], 2, 2, scale)) return fail("scale of " + k);
        // The object form writes this even when offset and scale are absent; the plain string form
        // does not. As textures are read last, it replaces a value of the same name given under
        // "vectors".
        m->SetVector(k + "_ST", {scale[0], scale[1], off[0], off[1]});
      } else if (!v.is_null()) {
        return fail("texture " + k + " must be a reference or an object");
      }
      if (ref.empty()) {
        m->SetTexture(k, nullptr);
        continue;
      }
      // A resolver passed by the caller replaces the store entirely; a reference it does not know
      // is not looked up there.
      std::shared_ptr<Texture> t = resolve ? resolve(ref) : ResolveThroughStore(ref);
      if (!t) {
        Log::Write("Material '", name, "': texture '", ref, "' for ", k, " was not found");
        continue;
      }
      m->SetTexture(k, std::move(t));
    }
  // Only a warning, because the name is looked up again on each use: a shader registered later
  // will be found.
  if (!Shader::Find(m->ShaderName()))
    Log::Write("Material '", name, "': no shader named '", m->ShaderName(), "' is registered");
  return m;
}

std::shared_ptr<Material> Material::LoadFromJsonText(std::string_view text, const TextureResolver& resolve,
                                                     std::string name) {
  nlohmann::json j;
  std::string error;
  if (!JsonText::Parse(text, j, error, false)) {
    Log::Write("Material '", name, "' could not be read: ", error);
    return nullptr;
  }
  return LoadFromJson(j, resolve, std::move(name));
}

}  // namespace engine
