// Templates behind TypeRegistry.h: field traits, builders and the registration macros.
//
// A field type is known through a specialisation of engine::FieldTraits<V>:
//
//   template <> struct engine::FieldTraits<Gradient> {
//     static bool Read(Gradient& out, const nlohmann::json& value, LoadContext& ctx);  // ctx.Fail(...) on error
//     static void Copy(const Gradient& from, Gradient& to, const CopyContext& ctx);     // remaps references
//   };
//
// Partial specialisations select on the second parameter (std::enable_if_t<...>). The built-in readers
// are defined in TypeRegistry.cpp so that this file needs only the JSON forward declarations.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/CopyContext.h"
#include "engine/scene/LoadContext.h"

namespace engine {

template <class V, class Enable = void>
struct FieldTraits {
  static_assert(sizeof(V) == 0, "no engine::FieldTraits for this field type");
};

// Field types whose copy is a plain assignment.
struct AssignedField {
  template <class V>
  static void Copy(const V& from, V& to, const CopyContext&) {
    to = from;
  }
};

namespace detail {

template <class T>
void* Erase(T* p) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<Component*>(p);
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    return static_cast<Asset*>(p);
  } else {
    return p;
  }
}
template <class T>
T* Unerase(void* p) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(static_cast<Component*>(p));
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    return static_cast<T*>(static_cast<Asset*>(p));
  } else {
    return static_cast<T*>(p);
  }
}
template <class T>
const T* Unerase(const void* p) {
  return Unerase<T>(const_cast<void*>(p));
}

// Readers shared by the templates below (TypeRegistry.cpp).
bool ReadInteger(const nlohmann::json& value, LoadContext& ctx, int64_t min, uint64_t max, int64_t& out,
                 uint64_t& outUnsigned);
bool ReadFloat(const nlohmann::json& value, LoadContext& ctx, double& out);
bool ReadEnum(const nlohmann::json& value, LoadContext& ctx, std::type_index type, int& out);
bool ArraySize(const nlohmann::json& value, LoadContext& ctx, size_t& size);
const nlohmann::json& ArrayAt(const nlohmann::json& value, size_t index);
// A reference to a local id ({"id": N, "path": "Child/Name"} or N); assign is called once the whole file is
// built, with the object or component the id names, and returns false when it is of the wrong kind.
bool ReadObjectRef(const nlohmann::json& value, LoadContext& ctx, std::type_index expected,
                   std::function<bool(Object*)> assign);
// An asset reference by address or GUID; accepts checks the resolved asset's type.
bool ReadAssetRef(const nlohmann::json& value, LoadContext& ctx, std::type_index expected,
                  const std::function<bool(const Asset&)>& accepts, std::shared_ptr<Asset>& out);
bool ReadRecord(void* record, std::type_index type, const nlohmann::json& value, LoadContext& ctx);
void CopyRecord(const void* from, void* to, std::type_index type, const CopyContext& ctx);

template <class T>
bool AssignRef(Ref<T>& out, Object* target) {
  if constexpr (std::is_same_v<T, Object>) {
    out = Ref<T>(target);
    return true;
  } else if constexpr (std::is_same_v<T, SceneObject>) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
      out = Ref<T>(o);
      return true;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
      out = Ref<T>(&c->Owner());
      return true;
    }
    return false;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Ref fields point at scene objects or components");
    if (auto* c = dynamic_cast<T*>(target)) {
      out = Ref<T>(c);
      return true;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
      if (T* c = o->GetComponent<T>()) {
        out = Ref<T>(c);
        return true;
      }
    }
    return false;
  }
}

template <class V, class = void>
struct IsRecord : std::false_type {};
template <class V>
struct IsRecord<V, std::void_t<decltype(V::Describe(std::declval<TypeBuilder<V>&>()))>>
    : std::bool_constant<!std::is_base_of_v<Component, V> && !std::is_base_of_v<Asset, V>> {};

}  // namespace detail

template <>
struct FieldTraits<bool> : AssignedField {
  static bool Read(bool& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<std::string> : AssignedField {
  static bool Read(std::string& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<Vec2> : AssignedField {
  static bool Read(Vec2& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<Vec3> : AssignedField {
  static bool Read(Vec3& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<Vec4> : AssignedField {
  static bool Read(Vec4& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<Color> : AssignedField {
  static bool Read(Color& out, const nlohmann::json& value, LoadContext& ctx);
};
template <>
struct FieldTraits<Rect> : AssignedField {
  static bool Read(Rect& out, const nlohmann::json& value, LoadContext& ctx);
};
// The JSON value as written (payloads, free-form settings).
template <>
struct FieldTraits<nlohmann::json> {
  static bool Read(nlohmann::json& out, const nlohmann::json& value, LoadContext& ctx);
  static void Copy(const nlohmann::json& from, nlohmann::json& to, const CopyContext& ctx);
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> : AssignedField {
  static bool Read(V& out, const nlohmann::json& value, LoadContext& ctx) {
    int64_t s = 0;
    uint64_t u = 0;
    if (!detail::ReadInteger(value, ctx, static_cast<int64_t>(std::numeric_limits<V>::min()),
                             static_cast<uint64_t>(std::numeric_limits<V>::max()), s, u))
      return false;
    out = std::is_signed_v<V> ? static_cast<V>(s) : static_cast<V>(u);
    return true;
  }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> : AssignedField {
  static bool Read(V& out, const nlohmann::json& value, LoadContext& ctx) {
    double d = 0;
    if (!detail::ReadFloat(value, ctx, d)) return false;
    out = static_cast<V>(d);
    return true;
  }
};

// Enumerations by name (DD_REGISTER_ENUM); a plain number is taken as the value itself.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : AssignedField {
  static bool Read(E& out, const nlohmann::json& value, LoadContext& ctx) {
    int v = 0;
    if (!detail::ReadEnum(value, ctx, std::type_index(typeid(E)), v)) return false;
    out = static_cast<E>(v);
    return true;
  }
};

template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
  static bool Read(std::vector<T, A>& out, const nlohmann::json& value, LoadContext& ctx) {
    size_t n = 0;
    if (!detail::ArraySize(value, ctx, n)) return false;
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      LoadContext::FieldScope scope(ctx, i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!FieldTraits<bool>::Read(b, detail::ArrayAt(value, i), ctx)) return false;
        out[i] = b;
      } else {
        if (!FieldTraits<T>::Read(out[i], detail::ArrayAt(value, i), ctx)) return false;
      }
    }
    return true;
  }
  static void Copy(const std::vector<T, A>& from, std::vector<T, A>& to, const CopyContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      to = from;
    } else {
      to.resize(from.size());
      for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], ctx);
    }
  }
};

// A scene object or component of the same file, by local id; resolved once the whole file is built.
template <class T>
struct FieldTraits<Ref<T>> {
  static bool Read(Ref<T>& out, const nlohmann::json& value, LoadContext& ctx) {
    out.Reset();
    Ref<T>* slot = &out;
    return detail::ReadObjectRef(value, ctx, std::type_index(typeid(T)),
                                 [slot](Object* target) { return detail::AssignRef(*slot, target); });
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) { to = ctx.Remap(from); }
};

// An asset by address or GUID, through the current AssetResolver.
namespace detail {
template <class V>
struct IsAssetField : std::false_type {};
template <class T>
struct IsAssetField<std::shared_ptr<T>> : std::is_base_of<Asset, T> {};
template <class T, class A>
struct IsAssetField<std::vector<T, A>> : IsAssetField<T> {};
}  // namespace detail

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> : AssignedField {
  static bool Read(std::shared_ptr<T>& out, const nlohmann::json& value, LoadContext& ctx) {
    std::shared_ptr<Asset> asset;
    if (!detail::ReadAssetRef(
            value, ctx, std::type_index(typeid(T)),
            [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; }, asset))
      return false;
    out = std::dynamic_pointer_cast<T>(asset);
    return true;
  }
};

// A registered record (DD_REGISTER_RECORD): a JSON object of its fields; fields left out keep their value.
template <class R>
struct FieldTraits<R, std::enable_if_t<detail::IsRecord<R>::value>> {
  static bool Read(R& out, const nlohmann::json& value, LoadContext& ctx) {
    return detail::ReadRecord(&out, std::type_index(typeid(R)), value, ctx);
  }
  static void Copy(const R& from, R& to, const CopyContext& ctx) {
    to = from;
    detail::CopyRecord(&from, &to, std::type_index(typeid(R)), ctx);
  }
};

// ---- builder ------------------------------------------------------------------------------------

template <class T>
template <class V, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(const std::string& name, V C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or one of its bases");
  FieldInfo f;
  f.name = name;
  f.read = [member](void* instance, const nlohmann::json& value, LoadContext& ctx) {
    T* self = detail::Unerase<T>(instance);
    return FieldTraits<V>::Read(self->*member, value, ctx);
  };
  f.copy = [member](const void* from, void* to, const CopyContext& ctx) {
    FieldTraits<V>::Copy(detail::Unerase<T>(from)->*member, detail::Unerase<T>(to)->*member, ctx);
  };
  f.namesAssets = detail::IsAssetField<V>::value;
  _info.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Property(const std::string& name, std::function<V(const T&)> get,
                                         std::function<void(T&, V)> set) {
  FieldInfo f;
  f.name = name;
  f.read = [get, set](void* instance, const nlohmann::json& value, LoadContext& ctx) {
    T* self = detail::Unerase<T>(instance);
    auto v = std::make_shared<V>(get(*self));
    if (!FieldTraits<V>::Read(*v, value, ctx)) return false;
    // Setters run once references are resolved, since a reference may point further down the file.
    ctx.AddDeferred([self, v, set] { set(*self, std::move(*v)); });
    return true;
  };
  f.copy = [get, set](const void* from, void* to, const CopyContext& ctx) {
    const V original = get(*detail::Unerase<T>(from));
    V v = original;
    FieldTraits<V>::Copy(original, v, ctx);
    set(*detail::Unerase<T>(to), std::move(v));
  };
  _info.fields.push_back(std::move(f));
  return *this;
}

template <class T>
template <class V, class C, class S>
TypeBuilder<T>& TypeBuilder<T>::Property(const std::string& name, V (C::*get)() const, void (C::*set)(S)) {
  static_assert(std::is_base_of_v<C, T>, "the accessors must belong to the class or one of its bases");
  using Value = std::remove_cvref_t<V>;
  return Property<Value>(
      name, [get](const T& t) -> Value { return (t.*get)(); }, [set](T& t, Value v) { (t.*set)(std::move(v)); });
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() names a base class");
  const TypeInfo* base = TypeRegistry::Instance().Find<B>();
  if (!base) return *this;  // reported by the registry when it describes the types
  _info.base = base;
  for (const FieldInfo& bf : base->fields) {
    if constexpr ((std::is_base_of_v<Component, B> || std::is_base_of_v<Asset, B>)) {
      _info.fields.push_back(bf);  // same erased pointer for base and derived
    } else {
      FieldInfo f;
      f.name = bf.name;
      f.read = [r = bf.read](void* instance, const nlohmann::json& value, LoadContext& ctx) {
        return r(static_cast<B*>(detail::Unerase<T>(instance)), value, ctx);
      };
      f.copy = [c = bf.copy](const void* from, void* to, const CopyContext& ctx) {
        c(static_cast<const B*>(detail::Unerase<T>(from)), static_cast<B*>(detail::Unerase<T>(to)), ctx);
      };
      _info.fields.push_back(std::move(f));
    }
  }
  return *this;
}

// ---- registration -------------------------------------------------------------------------------

template <class T>
bool TypeRegistry::Register(const char* name, TypeInfo::Kind kind, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.kind = kind;
  info.type = std::type_index(typeid(T));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = []() -> void* { return detail::Erase<T>(new T()); };
  }
  info.describe = [describe](TypeInfo& i) {
    TypeBuilder<T> builder(i);
    describe(builder);
  };
  Add(std::move(info));
  return true;
}

template <class E>
bool TypeRegistry::RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
  std::map<std::string, int> m;
  for (auto& [n, v] : names) m[n] = static_cast<int>(v);
  AddEnum(std::type_index(typeid(E)), std::move(m));
  return true;
}

}  // namespace engine

#define DD_CONCAT_INNER_(a, b) a##b
#define DD_CONCAT_(a, b) DD_CONCAT_INNER_(a, b)
#define DD_REGISTER_AS_(Class, Name, Kind) DD_REGISTER_WITH_(Class, Name, Kind, &Class::Describe, __COUNTER__)
#define DD_REGISTER_WITH_(Class, Name, Kind, describe, N)                 \
  [[maybe_unused]] static const bool DD_CONCAT_(ddRegistered_, N) =      \
      ::engine::TypeRegistry::Instance().Register<Class>(Name, Kind, describe);
#define DD_REGISTER_ENUM_(Enum, N, ...)                              \
  [[maybe_unused]] static const bool DD_CONCAT_(ddEnumRegistered_, N) = \
      ::engine::TypeRegistry::Instance().RegisterEnum<Enum>({__VA_ARGS__});
