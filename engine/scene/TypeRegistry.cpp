/*
 * Maps names and C++ types to TypeInfo records and converts JSON values into C++ fields. The
 * registry fills in a type's fields on its first lookup, not at registration. ReadRecord looks up
 * each JSON key among those fields and calls the field's reader, which leads to the FieldTraits
 * and detail functions below. Readers return false with the reason in the LoadContext. References
 * to scene objects are the exception to immediate reading: they are queued as fixups that run once
 * the objects exist.
 */
#include "engine/scene/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/AssetResolver.h"
#include "engine/scene/ContentAssets.h"
#include "engine/scene/JsonText.h"

namespace engine {

using nlohmann::json;

// ---- type info and registry ---------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// Walks up the base chain, starting with the type itself, so a type counts as its own kind.
// Records are compared by address, so both must come from the registry.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

// The first registration of a name wins. A later one gets the existing record back and its C++
// type is not entered in _byType, so looking up that type finds nothing through it.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto existing = _byName.find(info.name);
  if (existing != _byName.end()) {
    _duplicates.push_back(info.name);
    return existing->second;
  }
  std::string name = info.name;
  _byType[info.type] = name;
  return _byName.emplace(name, std::move(info)).first->second;
}

void TypeRegistry::Describe(TypeInfo& info) const {
  if (info.described) return;
  // Set before the callback runs, so a description that looks up its own type gets the record back
  // instead of recursing forever.
  info.described = true;
  if (!_duplicates.empty()) {
    // Duplicates noted by Add are reported at the first description, then cleared so that each is
    // logged once.
    for (const std::string& d : _duplicates) Log::Write("Type \"", d, "\" is registered twice; the first one is used");
    const_cast<TypeRegistry*>(this)->_duplicates.clear();
  }
  if (info.describe) info.describe(info);
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = _byName.find(name);
  if (it == _byName.end()) return nullptr;
  // Lookup is const for callers, but the first one has to fill in the record.
  TypeInfo& info = const_cast<TypeInfo&>(it->second);
  Describe(info);
  return &info;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : Find(it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  // Going through Find instead of taking the address of info makes sure each type is described.
  for (auto& [name, info] : _byName) out.push_back(Find(name));
  return out;
}

// Gives the name used in messages: the registered one if there is one, else the demangled C++ name
// without the namespace, so an unregistered engine::Foo shows as Foo.
std::string TypeRegistry::NameOf(std::type_index type) {
  if (const TypeInfo* info = Instance().Find(type)) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates with malloc, so the buffer must be freed with free; the name was
  // copied above, and a null result is harmless here.
  std::free(demangled);
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

void TypeRegistry::AddEnum(std::type_index type, std::map<std::string, int> names) {
  // Unlike Add, a second call for the same type replaces the earlier names.
  _enums[type] = std::move(names);
}

const std::map<std::string, int>* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = _enums.find(type);
  return it == _enums.end() ? nullptr : &it->second;
}

// ---- readers ------------------------------------------------------------------------------------

namespace {

// A value as it appears in the file, shortened for a log line.
std::string Shown(const json& value) { return JsonText::Quote(value); }

bool Expected(LoadContext& ctx, const char* what, const json& value) {
  return ctx.Fail(std::string("expected ") + what + ", got " + Shown(value));
}

std::string TypeName(std::type_index type) { return TypeRegistry::NameOf(type); }

// Fills out from an array, by position, or from an object, by key. The caller preloads out with
// the current values, because components not given are left alone: for a Vec3 of (1, 2, 3), [5, 6]
// gives (5, 6, 3) and {"y": 9} gives (1, 9, 3). An array needs at least required numbers; an
// object may name any subset. A failure can leave out half written, so callers pass a temporary
// and assign it only on success.
bool ReadFloats(const json& value, LoadContext& ctx, const char* what, std::initializer_list<const char*> keys,
                size_t required, float* out) {
  const size_t n = keys.size();
  if (value.is_array()) {
    if (value.size() < required || value.size() > n) return Expected(ctx, what, value);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return Expected(ctx, what, value);
      out[i] = value[i].get<float>();
    }
    return true;
  }
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      size_t i = 0;
      for (const char* k : keys) {
        if (it.key() == k) break;
        ++i;
      }
      // i reaches n when no key matched, so an unknown component is an error and out[i] stays in
      // bounds.
      if (i == n || !it.value().is_number()) return Expected(ctx, what, value);
      out[i] = it.value().get<float>();
    }
    return true;
  }
  return Expected(ctx, what, value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace detail {

// Accepts a whole number between min and max and delivers it in both signed and unsigned form, so
// one function serves integer fields of either kind. Above the signed 64-bit maximum only
// outUnsigned holds the true value.
bool ReadInteger(const json& value, LoadContext& ctx, int64_t min, uint64_t max, int64_t& out,
                 uint64_t& outUnsigned) {
  // Tested first, because is_number_integer is also true for unsigned numbers, and reading a large
  // one as int64_t would wrap.
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    if (u > max) return ctx.Fail("the number " + Shown(value) + " is out of range");
    outUnsigned = u;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (value.is_number_integer()) {
    int64_t s = value.get<int64_t>();
    // The s > 0 test keeps negatives out of the unsigned comparison: -5 would become
    // 18446744073709551611 and exceed any smaller max.
    if (s < min || (s > 0 && static_cast<uint64_t>(s) > max))
      return ctx.Fail("the number " + Shown(value) + " is out of range");
    out = s;
    outUnsigned = static_cast<uint64_t>(s);
    return true;
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Tools write whole numbers as 3.0 now and then; fractions are an error. A value outside the
    // 64-bit range (or not finite) cannot be converted at all and is out of range.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
      return ctx.Fail("the number " + Shown(value) + " is out of range");
    // 3.0 converts to 3 and back unchanged, so it is read again as an integer and gets the same
    // range check; 3.5 comes back as 3, differs, and falls through to the error. The check above
    // must come first, since converting a double outside the range is undefined.
    if (d == static_cast<double>(static_cast<int64_t>(d))) return ReadInteger(json(static_cast<int64_t>(d)), ctx, min, max, out, outUnsigned);
  }
  return Expected(ctx, "a whole number", value);
}

bool ReadFloat(const json& value, LoadContext& ctx, double& out) {
  if (!value.is_number()) return Expected(ctx, "a number", value);
  out = value.get<double>();
  return true;
}

// Takes a registered name or a number. The enumeration must be registered in both cases, and a
// number is stored without a lookup among the names.
bool ReadEnum(const json& value, LoadContext& ctx, std::type_index type, int& out) {
  const auto* names = TypeRegistry::Instance().FindEnum(type);
  if (!names) return ctx.Fail("the enumeration " + TypeName(type) + " is not registered");
  if (value.is_string()) {
    auto it = names->find(value.get<std::string>());
    if (it == names->end()) return ctx.Fail("no value " + Shown(value) + " in " + TypeName(type));
    out = it->second;
    return true;
  }
  if (value.is_number_integer()) {
    out = value.get<int>();
    return true;
  }
  return Expected(ctx, ("a name of " + TypeName(type)).c_str(), value);
}

bool ArraySize(const json& value, LoadContext& ctx, size_t& size) {
  if (!value.is_array()) return Expected(ctx, "a list", value);
  size = value.size();
  return true;
}

const json& ArrayAt(const json& value, size_t index) { return value[index]; }

// Accepts a local id such as 12, or {"id": 12, "path": "Wheel"} for an object found by path from
// there. Only the form is checked now; the target is looked up in a fixup, because it may not have
// been read yet. Null succeeds without calling assign, so the field keeps its value.
bool ReadObjectRef(const json& value, LoadContext& ctx, std::type_index expected,
                   std::function<bool(Object*)> assign) {
  if (value.is_null()) return true;
  int64_t id = 0;
  std::string path;
  if (value.is_number_integer()) {
    id = value.get<int64_t>();
  } else if (value.is_object() && value.contains("id") && value["id"].is_number_integer()) {
    id = value["id"].get<int64_t>();
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "id") continue;
      if (it.key() != "path" || !it.value().is_string()) return Expected(ctx, "a local id", value);
      path = it.value().get<std::string>();
    }
  } else {
    return Expected(ctx, "a local id", value);
  }
  if (!ctx.AllowsReferences()) return ctx.Fail("a data asset cannot refer to scene objects");
  // The fixup captures copies of the id, path and type and owns assign, so it doesn't depend on
  // the JSON value still existing when it runs.
  ctx.AddFixup([id, path, expected, assign = std::move(assign)](LoadContext& c) {
    Object* target = c.FindId(id);
    if (!target) return c.Fail("no object or component with local id " + std::to_string(id));
    if (!path.empty()) {
      SceneObject* o = dynamic_cast<SceneObject*>(target);
      // The id may name a component; the path then starts at the object that owns it.
      if (!o) o = &dynamic_cast<Component*>(target)->Owner();
      target = o->Find(path);
      if (!target) return c.Fail("no object \"" + path + "\" under local id " + std::to_string(id));
    }
    // assign returns false when the target has the wrong type; expected serves only to name the
    // wanted type in the message.
    if (!assign(target)) return c.Fail("local id " + std::to_string(id) + " is not a " + TypeName(expected));
    return true;
  });
  return true;
}

bool ReadAssetRef(const json& value, LoadContext& ctx, std::type_index expected,
                  const std::function<bool(const Asset&)>& accepts, std::shared_ptr<Asset>& out) {
  // Cleared up front, so null and an empty key both succeed with no asset, and a failure doesn't
  // leave the old one behind.
  out.reset();
  if (value.is_null()) return true;
  std::string key;
  if (value.is_string()) {
    key = value.get<std::string>();
  } else if (value.is_object() && value.size() == 1 && (value.contains("address") || value.contains("guid")) &&
             value.begin().value().is_string()) {
    key = value.begin().value().get<std::string>();
  } else {
    return Expected(ctx, "an asset address or GUID", value);
  }
  if (key.empty()) return true;
  // Sources are tried in order: this context's cache, the current resolver if there is one, then a
  // content file. Each later step runs only if no asset was found so far.
  std::shared_ptr<Asset> asset = ctx.CachedAsset(key);
  std::string error;
  if (!asset) {
    if (AssetResolver* resolver = AssetResolver::Current()) asset = resolver->Resolve(key, expected, error);
  }
  if (!asset && ContentAssets::IsContentFile(key)) asset = ContentAssets::Load(key, error);
  if (!asset) return ctx.Fail("no asset \"" + key + "\"" + (error.empty() ? "" : " (" + error + ")"));
  // Cached assets are checked too, as one key may be used by fields of different types. Only an
  // accepted asset goes into the cache.
  if (!accepts(*asset)) return ctx.Fail("the asset \"" + key + "\" is not a " + TypeName(expected));
  ctx.CacheAsset(key, asset);
  out = std::move(asset);
  return true;
}

// Fields absent from the JSON keep their values. Reading stops at the first failure, with the
// fields before it already written.
bool ReadRecord(void* record, std::type_index type, const json& value, LoadContext& ctx) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) return ctx.Fail("the record type " + TypeName(type) + " is not registered");
  if (!value.is_object()) return Expected(ctx, ("the fields of " + info->name).c_str(), value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    LoadContext::FieldScope scope(ctx, it.key());
    const FieldInfo* f = info->FindField(it.key());
    if (!f) return ctx.Fail("no such field in " + info->name);
    if (!f->read(record, it.value(), ctx)) return false;
  }
  return true;
}

void CopyRecord(const void* from, void* to, std::type_index type, const CopyContext& ctx) {
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) return;
  // Only registered fields are copied; other members of the target keep what they had.
  for (const FieldInfo& f : info->fields) f.copy(from, to, ctx);
}

}  // namespace detail

// ---- built-in field types -----------------------------------------------------------------------

bool FieldTraits<bool>::Read(bool& out, const json& value, LoadContext& ctx) {
  // Strict: 0, 1 and "true" are errors, not converted.
  if (!value.is_boolean()) return Expected(ctx, "true or false", value);
  out = value.get<bool>();
  return true;
}

bool FieldTraits<std::string>::Read(std::string& out, const json& value, LoadContext& ctx) {
  if (!value.is_string()) return Expected(ctx, "a text", value);
  out = value.get<std::string>();
  return true;
}

bool FieldTraits<Vec2>::Read(Vec2& out, const json& value, LoadContext& ctx) {
  float f[2] = {out.x, out.y};
  if (!ReadFloats(value, ctx, "[x, y]", {"x", "y"}, 2, f)) return false;
  out = {f[0], f[1]};
  return true;
}

bool FieldTraits<Vec3>::Read(Vec3& out, const json& value, LoadContext& ctx) {
  // [x, y] leaves z as it is: most of the game's points lie on the scene plane.
  float f[3] = {out.x, out.y, out.z};
  // At least two numbers are required, not three, which is what lets the short form through.
  if (!ReadFloats(value, ctx, "[x, y, z]", {"x", "y", "z"}, 2, f)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool FieldTraits<Vec4>::Read(Vec4& out, const json& value, LoadContext& ctx) {
  float f[4] = {out.x, out.y, out.z, out.w};
  // Here a list must have all four numbers, while the object form may still name just some.
  if (!ReadFloats(value, ctx, "[x, y, z, w]", {"x", "y", "z", "w"}, 4, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FieldTraits<Color>::Read(Color& out, const json& value, LoadContext& ctx) {
  if (value.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA", as colour pickers write them.
    std::string s = value.get<std::string>();
    // Length 7 is # with three pairs of digits, 9 is # with four.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // Each pair of digits is one channel: "#FF8000" gives 255, 128 and 0, so (1, 0.502, 0), and
      // alpha stays at its preset 1. A fourth pair overwrites alpha.
      for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) ok = false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
    return Expected(ctx, "a colour", value);
  }
  float f[4] = {out.r, out.g, out.b, 1};
  // A list of three numbers means an opaque colour, so alpha starts at 1. An object changes only
  // the channels it names, so it starts from the current alpha.
  if (value.is_object()) f[3] = out.a;
  if (!ReadFloats(value, ctx, "a colour [r, g, b, a]", {"r", "g", "b", "a"}, 3, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FieldTraits<Rect>::Read(Rect& out, const json& value, LoadContext& ctx) {
  float f[4] = {out.x, out.y, out.width, out.height};
  // As a list, a rectangle is given whole; {"width": 10} changes the width alone.
  if (!ReadFloats(value, ctx, "[x, y, width, height]", {"x", "y", "width", "height"}, 4, f)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// Stores any JSON value unchanged, null included, so this reader cannot fail; interpreting it is
// left to the field's user.
bool FieldTraits<json>::Read(json& out, const json& value, LoadContext&) {
  out = value;
  return true;
}

// Assignment copies the whole JSON tree, so the two fields share nothing afterwards.
void FieldTraits<json>::Copy(const json& from, json& to, const CopyContext&) { to = from; }

}  // namespace engine
