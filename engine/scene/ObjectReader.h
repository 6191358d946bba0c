// Builds scene objects from their content description (name, tag, layer, active flag, transform,
// components with field values, children, template instances with overrides). Objects are built as
// free prototypes that never wake; the caller places them and resolves references (LoadContext::Finish).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

class LoadContext;
struct TypeInfo;

class ObjectReader {
 public:
  // Children nest at most this deep below a root; the reader recurses once per level.
  static constexpr int MAX_OBJECT_DEPTH = 40;

  explicit ObjectReader(LoadContext& ctx) : _ctx(ctx) {}

  // One object and its children; nullptr on failure (the reason is in the context).
  std::unique_ptr<SceneObject> ReadObject(const nlohmann::json& value, const std::string& parentPath);
  // A list of objects (a scene's roots), in order.
  bool ReadObjects(const nlohmann::json& list, std::vector<std::unique_ptr<SceneObject>>& out);
  // Field values {"name": value, ...} into an instance of a registered type (erased as TypeInfo says).
  static bool ReadFields(void* instance, const TypeInfo& type, const nlohmann::json& fields, LoadContext& ctx);

 private:
  std::unique_ptr<SceneObject> NewObject(const nlohmann::json& value, const std::string& name);
  bool ReadBasics(SceneObject& object, const nlohmann::json& value);
  bool ReadTransform(SceneObject& object, const nlohmann::json& value);
  // transformRead: whether the object's list of components held a transform already.
  bool ReadComponent(SceneObject& object, const nlohmann::json& value, bool& transformRead);
  bool ReadOverride(SceneObject& instance, const std::string& instancePath, const nlohmann::json& value);
  bool ReadLayer(const nlohmann::json& value, int& layer);

  LoadContext& _ctx;
  int _depth = 0;  // objects being read, the current one included
};

}  // namespace engine
