// Component, data-asset and plain-record types known to content files, with their designer-set fields.
// A class declares DD_TYPE(Class) in its body and registers in its own .cpp:
//
//   DD_REGISTER_COMPONENT(SpriteRenderer)
//   void SpriteRenderer::Describe(engine::TypeBuilder<SpriteRenderer>& t) {
//     t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
//   }
//
// Field types: numbers, bool, std::string, registered enums (by name), Vec2/Vec3/Vec4/Color/Rect,
// std::vector of any field type, Ref<T> (a local id in the same file), std::shared_ptr<T> for T
// derived from Asset (an address or GUID), registered records (DD_REGISTER_RECORD), nlohmann::json.
//
// More usage:
//   t.Base<Collider2D>();                      // first: inherits the registered base class's fields
//   t.Property("volume", &AudioSource::Volume, &AudioSource::SetVolume);   // getter and setter
//   t.Property<float>("size", [](const Camera& c) { return c.Size(); }, [](Camera& c, float v) { ... });
//   DD_REGISTER_ENUM(GameState, {"NONE", GameState::NONE}, {"LOADGAME", GameState::LOADGAME})
//   DD_REGISTER_RECORD(CarDetail)             // a plain struct with DD_TYPE, used in lists and fields
//   DD_REGISTER_EXTERNAL(Transform, "Transform", Component, DescribeTransform)  // a class without DD_TYPE
// Property setters run after every field and reference of the file is read, in file order.
// Another module adds a field type by specialising engine::FieldTraits (see TypeRegistry.inl).
// Describe functions run on the first look-up, so a base may be registered in any source file.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine {

class LoadContext;  // where a value is being read: file, object path, local ids, asset resolver
class CopyContext;  // maps objects of a copied hierarchy to their copies
template <class T>
class TypeBuilder;

struct FieldInfo {
  std::string name;
  // Reads the value into the instance; on failure returns false with a message in the context.
  std::function<bool(void* instance, const nlohmann::json& value, LoadContext& ctx)> read;
  // Copies the value from one instance to another (references remapped into the copy).
  std::function<void(const void* from, void* to, const CopyContext& ctx)> copy;
  // An asset field (or a list of them): the assets its texts name are loaded as the content is built.
  bool namesAssets = false;
};

// Instances are passed as void*: a Component* for components, an Asset* for data assets and the
// record's own pointer for records.
struct TypeInfo {
  enum class Kind { Component, DataAsset, Record };
  std::string name;
  Kind kind = Kind::Component;
  std::type_index type = std::type_index(typeid(void));
  std::function<void*()> create;  // new instance (Component* / Asset* / record*), owned by caller; empty if abstract
  std::vector<FieldInfo> fields;  // inherited fields first
  const TypeInfo* base = nullptr;  // fields of registered base classes are inherited
  const FieldInfo* FindField(const std::string& field) const;
  // Whether this type is the given one or derives from it through registered bases.
  bool IsA(const TypeInfo& other) const;

  std::function<void(TypeInfo&)> describe;  // fills fields on the first look-up
  bool described = false;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  std::vector<const TypeInfo*> All() const;
  // A readable name for messages: the registered name, else the C++ name.
  static std::string NameOf(std::type_index type);

  // Enumerations by name.
  void AddEnum(std::type_index type, std::map<std::string, int> names);
  const std::map<std::string, int>* FindEnum(std::type_index type) const;

  // Used by the registration macros.
  template <class T>
  bool Register(const char* name, TypeInfo::Kind kind, void (*describe)(TypeBuilder<T>&));
  template <class E>
  bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> names);

 private:
  void Describe(TypeInfo& info) const;
  std::map<std::string, TypeInfo> _byName;
  std::map<std::type_index, std::string> _byType;
  std::map<std::type_index, std::map<std::string, int>> _enums;
  std::vector<std::string> _duplicates;  // reported on the first look-up (the log may not exist yet)
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}
  template <class V, class C>
  TypeBuilder& Field(const std::string& name, V C::*member);
  // A value read or copied through accessors, for fields whose setting has effects.
  template <class V>
  TypeBuilder& Property(const std::string& name, std::function<V(const T&)> get, std::function<void(T&, V)> set);
  template <class V, class C, class S>
  TypeBuilder& Property(const std::string& name, V (C::*get)() const, void (C::*set)(S));
  // Fields of a registered base class are inherited.
  template <class B>
  TypeBuilder& Base();

 private:
  TypeInfo& _info;
};

}  // namespace engine

// Inside the class body: gives the registration access to private designer-set fields.
#define DD_TYPE(Class)                                  \
 public:                                                \
  static void Describe(::engine::TypeBuilder<Class>& t); \
                                                        \
 private:

// In the class's .cpp file, at namespace scope of the class.
#define DD_REGISTER_COMPONENT(Class) DD_REGISTER_AS_(Class, #Class, ::engine::TypeInfo::Kind::Component)
#define DD_REGISTER_DATA_ASSET(Class) DD_REGISTER_AS_(Class, #Class, ::engine::TypeInfo::Kind::DataAsset)
#define DD_REGISTER_RECORD(Class) DD_REGISTER_AS_(Class, #Class, ::engine::TypeInfo::Kind::Record)
// Enumerations: DD_REGISTER_ENUM(GameState, {"NONE", GameState::NONE}, {"LOADGAME", GameState::LOADGAME})
#define DD_REGISTER_ENUM(Enum, ...) DD_REGISTER_ENUM_(Enum, __COUNTER__, __VA_ARGS__)
// A class that cannot declare DD_TYPE (kind is Component, DataAsset or Record; describe is a free
// function taking engine::TypeBuilder<Class>&).
#define DD_REGISTER_EXTERNAL(Class, name, kind, describe) \
  DD_REGISTER_WITH_(Class, name, ::engine::TypeInfo::Kind::kind, describe, __COUNTER__)

#include "engine/scene/TypeRegistry.inl"
