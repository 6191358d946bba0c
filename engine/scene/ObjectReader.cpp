/*
 * Builds sleeping object hierarchies from parsed JSON. ReadObject makes or copies the object, then
 * applies its basic settings, components, overrides and children in that order, calling itself for
 * each child. ReadFields, which data assets use too, sets registered fields on an instance. A
 * failure is recorded in the LoadContext at the current object and field path and passed up as
 * false or nullptr, so a caller must stop at once and drop what it was building.
 */
#include "engine/scene/ObjectReader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectCopier.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* OBJECT_KEYS[] = {"id",         "name",     "tag",      "layer",    "active",
                                       "transform",  "components", "children", "template", "overrides"};
constexpr const char* COMPONENT_KEYS[] = {"type", "id", "enabled", "fields"};
constexpr const char* OVERRIDE_KEYS[] = {"path", "component", "index", "field", "value"};
constexpr const char* TRANSFORM_KEYS[] = {"position", "rotation", "scale"};

template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Fails on the first key outside the list, so a misspelled setting is reported instead of being
// ignored. The value must be an object already, since key() is not available on other kinds.
template <size_t N>
bool CheckKeys(const json& value, const char* const (&keys)[N], const char* what, LoadContext& ctx) {
  for (auto it = value.begin(); it != value.end(); ++it)
    if (!Known(it.key(), keys)) return ctx.Fail(std::string("unknown key \"") + it.key() + "\" in " + what);
  return true;
}

std::string Shown(const json& value) { return JsonText::Quote(value); }

// Restores the context's object path when a nested object is done.
class ObjectPathScope {
 public:
  // The old path is copied before it is replaced; ObjectPath() returns a reference to the very
  // string that changes.
  ObjectPathScope(LoadContext& ctx, std::string path) : _ctx(ctx), _saved(ctx.ObjectPath()) {
    _ctx.SetObjectPath(std::move(path));
  }
  ~ObjectPathScope() { _ctx.SetObjectPath(std::move(_saved)); }

 private:
  LoadContext& _ctx;
  std::string _saved;
};

// Counts one level of nesting for as long as it lives, so each return from ReadObject gives its
// level back.
class DepthScope {
 public:
  // Pre-increment yields the variable itself, so the reference binds to the caller's counter and
  // not to a temporary.
  explicit DepthScope(int& depth) : _depth(++depth) {}
  ~DepthScope() { --_depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& _depth;
};

// Looks up the type the component really has, not the one it is referred to by.
const TypeInfo* DynamicType(const Component& c) { return TypeRegistry::Instance().Find(std::type_index(typeid(c))); }

}  // namespace

// instance must be the address as seen through the kind's base, Component* or Asset*, because it
// arrives untyped. On failure the fields set so far stay set, and the callers discard the
// instance.
bool ObjectReader::ReadFields(void* instance, const TypeInfo& type, const json& fields, LoadContext& ctx) {
  if (!fields.is_object()) return ctx.Fail("expected the fields of " + type.name + ", got " + Shown(fields));
  // The library keeps object keys sorted, so fields are read in key order and not in the order of
  // the file. A field's reader must not depend on another field having been read.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    LoadContext::FieldScope scope(ctx, type.name + "." + it.key());
    const FieldInfo* f = type.FindField(it.key());
    if (!f) return ctx.Fail("unknown field");
    if (!f->read(instance, it.value(), ctx)) return false;
  }
  return true;
}

// On failure, out keeps the objects finished before the bad one.
bool ObjectReader::ReadObjects(const json& list, std::vector<std::unique_ptr<SceneObject>>& out) {
  if (!list.is_array()) return _ctx.Fail("expected a list of objects, got " + Shown(list));
  for (const json& item : list) {
    // An empty parent path marks a root, whose own path is then just its name.
    auto object = ReadObject(item, "");
    if (!object) return false;
    out.push_back(std::move(object));
  }
  return true;
}

std::unique_ptr<SceneObject> ObjectReader::ReadObject(const json& value, const std::string& parentPath) {
  // The count includes this object, so a root is level 1 and exactly MAX_OBJECT_DEPTH levels are
  // accepted.
  DepthScope depth(_depth);
  if (_depth > MAX_OBJECT_DEPTH) {
    _ctx.Fail("children nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    return nullptr;
  }
  if (!value.is_object()) {
    _ctx.Fail("expected an object, got " + Shown(value));
    return nullptr;
  }
  // Names a new object and appears in error paths. A template instance without a "name" keeps the
  // template's name, although messages call it "Object".
  std::string name = "Object";
  auto nameIt = value.find("name");
  if (nameIt != value.end()) {
    if (!nameIt->is_string()) {
      _ctx.Fail("expected a text as the name, got " + Shown(*nameIt));
      return nullptr;
    }
    name = nameIt->get<std::string>();
  }
  // Set before the remaining checks, so that their errors name this object. A child "Body" of
  // "Car" is reported as "Car/Body".
  ObjectPathScope pathScope(_ctx, parentPath.empty() ? name : parentPath + "/" + name);
  if (!CheckKeys(value, OBJECT_KEYS, "an object", _ctx)) return nullptr;
  if (value.contains("overrides") && !value.contains("template")) {
    _ctx.Fail("overrides belong to template instances");
    return nullptr;
  }

  std::unique_ptr<SceneObject> object = NewObject(value, name);
  // When NewObject gives nullptr, the reason is already in the context.
  if (!object || !ReadBasics(*object, value)) return nullptr;

  if (auto it = value.find("components"); it != value.end()) {
    if (!it->is_array()) {
      _ctx.Fail("expected a list of components, got " + Shown(*it));
      return nullptr;
    }
    // Shared by the calls for this one list, so that a second transform component is noticed.
    bool transformRead = false;
    for (const json& c : *it)
      if (!ReadComponent(*object, c, transformRead)) return nullptr;
  }
  // Read before the children, so an override's path finds objects of the template only, not those
  // this file adds below it. Components listed for the instance itself are already on it.
  if (auto it = value.find("overrides"); it != value.end()) {
    if (!it->is_array()) {
      _ctx.Fail("expected a list of overrides, got " + Shown(*it));
      return nullptr;
    }
    // A copy is needed: ReadOverride changes the context's path while it still uses this one.
    std::string path = _ctx.ObjectPath();
    for (const json& o : *it)
      if (!ReadOverride(*object, path, o)) return nullptr;
  }
  if (auto it = value.find("children"); it != value.end()) {
    if (!it->is_array()) {
      _ctx.Fail("expected a list of children, got " + Shown(*it));
      return nullptr;
    }
    // Copied because each child replaces the context's path while it is being read.
    std::string path = _ctx.ObjectPath();
    for (const json& c : *it) {
      auto child = ReadObject(c, path);
      if (!child) return nullptr;
      // Under a free prototype the child stays asleep.
      Runtime::Get().Adopt(std::move(child), nullptr, object.get());
    }
  }
  // Ids are declared late, after the children's. That is harmless to references queued as fixups,
  // which look ids up in Finish.
  if (auto it = value.find("id"); it != value.end()) {
    if (!it->is_number_integer()) {
      _ctx.Fail("expected a whole number as the id, got " + Shown(*it));
      return nullptr;
    }
    if (!_ctx.DeclareId(it->get<int64_t>(), *object)) return nullptr;
  }
  return object;
}

std::unique_ptr<SceneObject> ObjectReader::NewObject(const json& value, const std::string& name) {
  auto it = value.find("template");
  if (it == value.end()) return SceneObject::CreatePrototype(name);
  std::shared_ptr<ObjectTemplate> t;
  {
    LoadContext::FieldScope scope(_ctx, "template");
    if (!FieldTraits<std::shared_ptr<ObjectTemplate>>::Read(t, *it, _ctx)) return nullptr;
    if (!t) {
      _ctx.Fail("a template instance needs a template");
      return nullptr;
    }
  }
  // Each instance gets a copy of its own, so settings and overrides from this file do not reach
  // the shared template.
  auto object = ObjectCopier::Copy(t->Root());
  // Tests the key and not the text, as name holds the default "Object" when the key is absent.
  if (value.contains("name")) object->name = name;
  return object;
}

// Changes only the settings that are present: the others keep the defaults of a new object or the
// values copied from a template. ReadOverride relies on this when it passes an object with a
// single key.
bool ObjectReader::ReadBasics(SceneObject& object, const json& value) {
  if (auto it = value.find("tag"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "tag");
    if (!FieldTraits<std::string>::Read(object.tag, *it, _ctx)) return false;
  }
  if (auto it = value.find("layer"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "layer");
    if (!ReadLayer(*it, object.layer)) return false;
  }
  if (auto it = value.find("active"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "active");
    bool active = true;
    if (!FieldTraits<bool>::Read(active, *it, _ctx)) return false;
    object.SetActive(active);
  }
  if (auto it = value.find("transform"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "transform");
    if (!it->is_object()) return _ctx.Fail("expected the transform's position, rotation and scale, got " + Shown(*it));
    if (!CheckKeys(*it, TRANSFORM_KEYS, "a transform", _ctx)) return false;
    if (!ReadTransform(object, *it)) return false;
  }
  return true;
}

// Sets only the parts that are given. The value's keys must have been checked by the caller, as
// unknown ones are ignored here.
bool ObjectReader::ReadTransform(SceneObject& object, const json& value) {
  Transform& t = object.GetTransform();
  if (auto it = value.find("position"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "position");
    // Starts from the present position, so a coordinate that the read leaves alone keeps its
    // value.
    Vec3 p = t.localPosition();
    if (!FieldTraits<Vec3>::Read(p, *it, _ctx)) return false;
    t.SetLocalPosition(p);
  }
  if (auto it = value.find("rotation"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "rotation");
    // Degrees: one number turns about the view axis; [x, y, z] gives all three Euler angles.
    Vec3 e = t.localEulerAngles();
    // A single number replaces z alone: with 90, a template's angles (0, 30, 0) become (0, 30,
    // 90).
    if (it->is_number()) {
      e.z = it->get<float>();
    } else if (!FieldTraits<Vec3>::Read(e, *it, _ctx)) {
      return false;
    }
    t.SetLocalEulerAngles(e);
  }
  if (auto it = value.find("scale"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, "scale");
    Vec3 s = t.localScale();
    // One number scales evenly: 2 gives (2, 2, 2).
    if (it->is_number()) {
      float f = it->get<float>();
      s = {f, f, f};
    } else if (!FieldTraits<Vec3>::Read(s, *it, _ctx)) {
      return false;
    }
    t.SetLocalScale(s);
  }
  return true;
}

bool ObjectReader::ReadLayer(const json& value, int& layer) {
  if (value.is_string()) {
    int l = Layers::NameToLayer(value.get<std::string>());
    if (l < 0) return _ctx.Fail("no layer named " + Shown(value));
    layer = l;
    return true;
  }
  // Tested as a 64-bit value before the conversion to int, so a large number cannot wrap round
  // into the valid range.
  if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::COUNT) {
    layer = value.get<int>();
    return true;
  }
  return _ctx.Fail("expected a layer name, got " + Shown(value));
}

// Creates one component, fills it and only then adds it to the object. Until then it is owned
// here, so a failure in its fields destroys it and leaves the object without it.
bool ObjectReader::ReadComponent(SceneObject& object, const json& value, bool& transformRead) {
  if (!value.is_object() || !value.contains("type") || !value["type"].is_string())
    return _ctx.Fail("expected a component with a \"type\", got " + Shown(value));
  std::string typeName = value["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  // The kind must be checked before create is called: its result is an untyped pointer, and the
  // cast to Component* below would misread an asset.
  if (!type || type->kind != TypeInfo::Kind::Component) return _ctx.Fail("unknown component type \"" + typeName + "\"");
  if (!type->create) return _ctx.Fail("the component type \"" + typeName + "\" is abstract");
  if (!CheckKeys(value, COMPONENT_KEYS, "a component", _ctx)) return false;

  std::unique_ptr<Component> component(static_cast<Component*>(type->create()));
  // True for types derived from Transform as well, so two different transform types in one list
  // also clash.
  if (dynamic_cast<Transform*>(component.get())) {
    // A transform component replaces the object's transform, and the values read for one earlier in
    // the list are set only when the file is finished: they would land on the one it replaced.
    if (transformRead) return _ctx.Fail("a second transform (\"" + typeName + "\"); an object has one");
    transformRead = true;
  }
  if (auto it = value.find("enabled"); it != value.end()) {
    LoadContext::FieldScope scope(_ctx, typeName + ".enabled");
    bool enabled = true;
    if (!FieldTraits<bool>::Read(enabled, *it, _ctx)) return false;
    component->SetEnabled(enabled);
  }
  if (auto it = value.find("fields"); it != value.end())
    if (!ReadFields(static_cast<void*>(component.get()), *type, *it, _ctx)) return false;
  // Ownership moves to the object here, so the id below is declared through the returned
  // reference.
  Component& placed = object.AddComponent(std::move(component));
  if (auto it = value.find("id"); it != value.end()) {
    if (!it->is_number_integer()) return _ctx.Fail("expected a whole number as the id, got " + Shown(*it));
    if (!_ctx.DeclareId(it->get<int64_t>(), placed)) return false;
  }
  return true;
}

// Changes one value on a template instance. Without "component" it is a setting of the object
// itself; with it, a field of the matching component that "index" selects. The value goes through
// the same readers as in a full object, so it is checked in the same way.
bool ObjectReader::ReadOverride(SceneObject& instance, const std::string& instancePath, const json& value) {
  if (!value.is_object() || !value.contains("field") || !value["field"].is_string() || !value.contains("value"))
    return _ctx.Fail("expected an override with a \"field\" and a \"value\", got " + Shown(value));
  if (!CheckKeys(value, OVERRIDE_KEYS, "an override", _ctx)) return false;
  std::string path = value.value("path", std::string());
  if (value.contains("path") && !value["path"].is_string()) return _ctx.Fail("expected a text as the override's path");
  // The path starts below the instance; an empty one means the instance itself.
  SceneObject* target = path.empty() ? &instance : instance.Find(path);
  // Entered before the test for a missing target, so the message shows the path that was looked
  // for: "Track/Car" and "Body" give "Track/Car/Body".
  ObjectPathScope pathScope(_ctx, path.empty() ? instancePath : instancePath + "/" + path);
  if (!target) return _ctx.Fail("the template has no object at this path");
  const std::string field = value["field"].get<std::string>();
  const json& v = value["value"];

  if (!value.contains("component")) {
    // The object's own settings.
    if (field == "position" || field == "rotation" || field == "scale") {
      LoadContext::FieldScope scope(_ctx, "transform");
      // Wraps the value as a one-key object: field "position" with value [1, 2, 3] becomes
      // {"position": [1, 2, 3]}.
      return ReadTransform(*target, json{{field, v}});
    }
    if (field == "name") {
      LoadContext::FieldScope scope(_ctx, "name");
      return FieldTraits<std::string>::Read(target->name, v, _ctx);
    }
    // ReadBasics adds the field name to the error path itself, so no scope is opened here.
    if (field == "tag" || field == "layer" || field == "active") return ReadBasics(*target, json{{field, v}});
    LoadContext::FieldScope scope(_ctx, field);
    return _ctx.Fail("unknown object setting (a component's field needs \"component\")");
  }

  if (!value["component"].is_string()) return _ctx.Fail("expected a component type name, got " + Shown(value["component"]));
  std::string typeName = value["component"].get<std::string>();
  const TypeInfo* named = TypeRegistry::Instance().Find(typeName);
  if (!named || named->kind != TypeInfo::Kind::Component) return _ctx.Fail("unknown component type \"" + typeName + "\"");
  int64_t index = 0;
  if (value.contains("index")) {
    if (!value["index"].is_number_integer() || value["index"].get<int64_t>() < 0)
      return _ctx.Fail("expected a component index, got " + Shown(value["index"]));
    index = value["index"].get<int64_t>();
  }
  for (const auto& c : target->Components()) {
    const TypeInfo* actual = DynamicType(*c);
    // The index counts matching components only, because the decrement runs only after both type
    // tests pass. With index 1 and the components Wheel, Light, Wheel, the first Wheel lowers it
    // to 0, Light leaves it alone and the second Wheel is chosen. A component of a derived type
    // matches too.
    if (!actual || !actual->IsA(*named) || index-- > 0) continue;
    LoadContext::FieldScope scope(_ctx, typeName + "." + field);
    // Looked up on the actual type, so an override that names a base type can still set a field of
    // the derived one.
    const FieldInfo* f = actual->FindField(field);
    if (!f) return _ctx.Fail("unknown field");
    return f->read(static_cast<void*>(c.get()), v, _ctx);
  }
  // Reached as well when the index is not below the number of matching components.
  return _ctx.Fail("the object has no " + typeName + " component to override");
}

}  // namespace engine
