/*
 * JSON becomes animation data in two passes. The Read functions first build parameters, layers,
 * states and transitions with their names as text, and Finalize then turns those names into
 * hashes, indices and binding pointers, since a transition may name a state that comes later. Any
 * problem is thrown, gathers context on the way up and is caught in FromJson, which logs it and
 * returns null, so callers get complete data or none.
 */
#include "engine/anim/AnimationData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/AssetResolver.h"

namespace engine {

using nlohmann::json;

// This is the 32-bit FNV-1a hash; unsigned arithmetic makes the overflow wrap predictably. The
// cast to unsigned char keeps bytes above 127 from being sign-extended into the upper bits. The
// result can be negative as an int, so an id's sign means nothing.
int AnimationData::Hash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// A state answers to its plain name or to its layer-qualified one, so "Idle" and "Base Layer.Idle"
// find the same state. The first match wins.
int AnimatorLayer::FindState(int id) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].id == id || states[i].fullPathId == id) return static_cast<int>(i);
  return -1;
}

int AnimationData::FindParameter(int id) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].id == id) return static_cast<int>(i);
  return -1;
}

// Parameter and state ids must be set before transitions are resolved, as those lookups compare
// ids. It stops at the first error, leaving the data partly resolved.
bool AnimationData::Finalize(std::string& error) {
  for (auto& p : parameters) p.id = Hash(p.name);
  for (auto& layer : layers) {
    for (auto& s : layer.states) {
      s.id = Hash(s.name);
      s.fullPathId = Hash(layer.name + "." + s.name);
      for (auto& t : s.tracks) {
        t.binding = AnimationBindings::Find(t.property);
        if (!t.binding) {
          error = "state \"" + s.name + "\": unknown property \"" + t.property + "\"";
          return false;
        }
      }
    }
    if (layer.states.empty()) {
      error = "layer \"" + layer.name + "\" has no states";
      return false;
    }
    // An empty default picks state 0, which is valid only because layers without states were
    // turned away just above.
    layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(Hash(layer.defaultState));
    if (layer.defaultIndex < 0) {
      error = "layer \"" + layer.name + "\": no default state \"" + layer.defaultState + "\"";
      return false;
    }
    for (auto& t : layer.transitions) {
      // -1 stands for a transition from any state, but a failed lookup also returns -1. The next
      // test looks at the text again to tell the two apart.
      t.fromIndex = (t.from.empty() || t.from == "Any") ? -1 : layer.FindState(Hash(t.from));
      if (t.fromIndex < 0 && !(t.from.empty() || t.from == "Any")) {
        error = "transition from unknown state \"" + t.from + "\"";
        return false;
      }
      t.toIndex = layer.FindState(Hash(t.to));
      if (t.toIndex < 0) {
        error = "transition to unknown state \"" + t.to + "\"";
        return false;
      }
      for (auto& c : t.conditions) {
        c.parameterIndex = FindParameter(Hash(c.parameter));
        if (c.parameterIndex < 0) {
          error = "transition to \"" + t.to + "\": unknown parameter \"" + c.parameter + "\"";
          return false;
        }
      }
    }
  }
  return true;
}

namespace {

// Parsing problems travel as exceptions inside this file only and become one log line.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

float Number(const json& v, const std::string& what) {
  if (!v.is_number()) Fail(what + " must be a number");
  return v.get<float>();
}

// Two numbers leave z at 0, so [3, 4] reads as (3, 4, 0). In the object form each missing part is
// 0.
Vec3 ReadVector(const json& v) {
  if (v.is_array() && (v.size() == 2 || v.size() == 3))
    return {Number(v[0], "a vector part"), Number(v[1], "a vector part"), v.size() == 3 ? Number(v[2], "z") : 0};
  if (v.is_object()) return {v.value("x", 0.0f), v.value("y", 0.0f), v.value("z", 0.0f)};
  Fail("a vector must be [x, y] or [x, y, z]");
}

// A missing alpha means opaque, and missing parts of the object form are 1, so an empty object
// reads as opaque white.
Color ReadColor(const json& v) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4))
    return {Number(v[0], "red"), Number(v[1], "green"), Number(v[2], "blue"),
            v.size() == 4 ? Number(v[3], "alpha") : 1};
  if (v.is_object()) return {v.value("r", 1.0f), v.value("g", 1.0f), v.value("b", 1.0f), v.value("a", 1.0f)};
  Fail("a colour must be [r, g, b] or [r, g, b, a]");
}

// The expected kind comes from the property's binding, not from the JSON, so a value of the wrong
// type is an error and is not converted.
AnimationValue ReadValue(const json& v, AnimationValue::Kind kind, const AnimationData::AssetLookup& resolve) {
  using K = AnimationValue::Kind;
  switch (kind) {
    case K::Float: return AnimationValue::Of(Number(v, "the value"));
    case K::Vector: return AnimationValue::Of(ReadVector(v));
    case K::Color: return AnimationValue::Of(ReadColor(v));
    case K::Bool:
      if (!v.is_boolean()) Fail("the value must be true or false");
      return AnimationValue::Of(v.get<bool>());
    case K::Asset: {
      // An explicit null is a valid key that holds no asset, unlike a name that fails to resolve,
      // which is an error.
      if (v.is_null()) return AnimationValue::Of(std::shared_ptr<Asset>());
      if (!v.is_string()) Fail("an asset value must be an address or GUID");
      std::shared_ptr<Asset> a = resolve ? resolve(v.get<std::string>()) : nullptr;
      if (!a) Fail("cannot resolve asset \"" + v.get<std::string>() + "\"");
      return AnimationValue::Of(std::move(a));
    }
  }
  Fail("unknown value kind");
}

AnimationTrack ReadTrack(const json& j, const AnimationData::AssetLookup& resolve) {
  AnimationTrack t;
  t.path = j.value("path", "");
  t.property = j.value("property", "");
  // The binding is needed before the keys because its kind decides how they are read. The pointer
  // is not stored here; Finalize sets it on the track.
  const AnimationBinding* b = AnimationBindings::Find(t.property);
  if (!b) Fail("unknown property \"" + t.property + "\"");
  std::string interp = j.value("interpolation", "Linear");
  if (interp != "Linear" && interp != "Step") Fail("interpolation must be \"Linear\" or \"Step\"");
  std::vector<AnimationKey> keys;
  for (const json& k : j.value("keys", json::array())) {
    if (!k.is_object() || !k.contains("time") || !k.contains("value")) Fail("a key needs \"time\" and \"value\"");
    keys.push_back({Number(k["time"], "a key's time"), ReadValue(k["value"], b->kind, resolve)});
  }
  t.curve = AnimationCurve(
      std::move(keys), interp == "Step" ? AnimationCurve::Interpolation::Step : AnimationCurve::Interpolation::Linear);
  return t;
}

AnimationState ReadState(const json& j, const AnimationData::AssetLookup& resolve) {
  AnimationState s;
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) Fail("a state needs a \"name\"");
  s.name = j["name"].get<std::string>();
  // The name is read before the try block so that errors from the tracks can carry it, as in:
  // state "Run": unknown property "x". The length check stays outside, or its message would get
  // that prefix twice.
  try {
    s.length = j.contains("length") ? Number(j["length"], "\"length\"") : 0;
    s.loop = j.value("loop", false);
    s.speed = j.contains("speed") ? Number(j["speed"], "\"speed\"") : 1;
    for (const json& t : j.value("tracks", json::array())) s.tracks.push_back(ReadTrack(t, resolve));
  } catch (const std::exception& e) {
    Fail("state \"" + s.name + "\": " + e.what());
  }
  if (s.length < 0) Fail("state \"" + s.name + "\": \"length\" must not be negative");
  return s;
}

AnimatorCondition::Mode ReadMode(const std::string& m) {
  using M = AnimatorCondition::Mode;
  static const std::pair<const char*, M> modes[] = {{"If", M::If},           {"IfNot", M::IfNot},
                                                    {"Greater", M::Greater}, {"Less", M::Less},
                                                    {"Equals", M::Equals},   {"NotEqual", M::NotEqual}};
  // Names must match exactly, including case.
  for (auto& [name, mode] : modes)
    if (m == name) return mode;
  Fail("unknown condition mode \"" + m + "\"");
}

AnimatorTransition ReadTransition(const json& j) {
  AnimatorTransition t;
  // Without "from" the transition applies from any state. State and parameter names are only
  // copied here and are checked in Finalize.
  t.from = j.value("from", "Any");
  t.to = j.value("to", "");
  t.hasExitTime = j.value("hasExitTime", false);
  t.exitTime = j.value("exitTime", 1.0f);
  t.offset = j.value("offset", 0.0f);
  t.canTransitionToSelf = j.value("canTransitionToSelf", true);
  for (const json& c : j.value("conditions", json::array())) {
    AnimatorCondition cond;
    cond.parameter = c.value("parameter", "");
    cond.mode = ReadMode(c.value("mode", "If"));
    cond.threshold = c.value("threshold", 0.0f);
    t.conditions.push_back(cond);
  }
  return t;
}

AnimatorLayer ReadLayer(const json& j, const AnimationData::AssetLookup& resolve) {
  AnimatorLayer l;
  l.name = j.value("name", "Base Layer");
  l.defaultState = j.value("defaultState", "");
  for (const json& s : j.value("states", json::array())) l.states.push_back(ReadState(s, resolve));
  for (const json& t : j.value("transitions", json::array())) l.transitions.push_back(ReadTransition(t));
  return l;
}

AnimatorParameter ReadParameter(const json& j) {
  using T = AnimatorParameter::Type;
  AnimatorParameter p;
  p.name = j.value("name", "");
  if (p.name.empty()) Fail("a parameter needs a \"name\"");
  // A parameter without a type is a trigger.
  std::string type = j.value("type", "Trigger");
  if (type == "Float")
    p.type = T::Float;
  else if (type == "Int")
    p.type = T::Int;
  else if (type == "Bool")
    p.type = T::Bool;
  else if (type == "Trigger")
    p.type = T::Trigger;
  else
    Fail("parameter \"" + p.name + "\": unknown type \"" + type + "\"");
  if (j.contains("default")) {
    const json& d = j["default"];
    // The JSON type decides which field is filled: true goes to defaultBool, 2.5 to defaultNumber.
    if (d.is_boolean())
      p.defaultBool = d.get<bool>();
    else if (d.is_number())
      p.defaultNumber = d.get<float>();
    else
      Fail("parameter \"" + p.name + "\": \"default\" must be a number or truth value");
  }
  return p;
}

}  // namespace

std::shared_ptr<AnimationData> AnimationData::FromJson(const json& doc, const std::string& source,
                                                       const AssetLookup& given) {
  // Without a resolver of its own, keys name assets through the asset store's resolver.
  AssetLookup resolveAsset = given;
  if (!resolveAsset) {
    resolveAsset = [](const std::string& key) -> std::shared_ptr<Asset> {
      // The current resolver is looked up for each key when it is read. With no resolver the
      // result is null, which ReadValue reports as an asset it cannot resolve.
      engine::AssetResolver* store = engine::AssetResolver::Current();
      std::string error;
      return store ? store->Resolve(key, std::type_index(typeid(Asset)), error) : nullptr;
    };
  }
  auto data = std::make_shared<AnimationData>();
  data->name = source;
  try {
    if (!doc.is_object()) Fail("the document must be an object");
    for (const json& p : doc.value("parameters", json::array())) data->parameters.push_back(ReadParameter(p));
    if (doc.contains("layers")) {
      for (const json& l : doc["layers"]) data->layers.push_back(ReadLayer(l, resolveAsset));
    } else {
      // A document without "layers" is itself read as a single layer, so small files can put
      // "states" and "transitions" at the top level.
      data->layers.push_back(ReadLayer(doc, resolveAsset));
    }
    std::string error;
    // Throwing the Finalize error sends it through the same log line as the parsing errors.
    if (!data->Finalize(error)) Fail(error);
  } catch (const std::exception& e) {
    Log::Write("Animation data ", source, ": ", e.what());
    return nullptr;
  }
  return data;
}

std::shared_ptr<AnimationData> AnimationData::LoadFile(const std::string& path, const AssetLookup& resolveAsset) {
  std::ifstream in(path);
  if (!in) {
    Log::Write("Animation data ", path, ": cannot open the file");
    return nullptr;
  }
  // The arguments turn parse exceptions off, so bad syntax yields a discarded value, tested below,
  // and nothing is thrown outside FromJson's try block.
  json doc = json::parse(in, nullptr, false, true);  // comments allowed, as in every content file
  if (doc.is_discarded()) {
    Log::Write("Animation data ", path, ": not valid JSON");
    return nullptr;
  }
  return FromJson(doc, path, resolveAsset);
}

}  // namespace engine
