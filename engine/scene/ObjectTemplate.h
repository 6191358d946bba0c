// An object template: a prototype hierarchy of scene objects that belongs to no scene and never wakes.
// Instantiate (engine/scene/Instantiate.h) makes live copies of it.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace engine {

class LoadContext;

class ObjectTemplate : public Asset {
 public:
  // Takes a free prototype (SceneObject::CreatePrototype, or objects built by a content reader).
  explicit ObjectTemplate(std::unique_ptr<SceneObject> prototype);
  ~ObjectTemplate() override;

  const SceneObject& Root() const { return *_root; }
  SceneObject& Root() { return *_root; }

  // Loads a template file (under the content root, or absolute); nullptr with one log line on failure.
  static std::shared_ptr<ObjectTemplate> LoadFile(const std::string& path);
  // Builds a template from a parsed file ({"kind": "template", "root": {...}}); nullptr with the reason
  // in ctx. Main thread only.
  static std::shared_ptr<ObjectTemplate> Build(const nlohmann::json& doc, LoadContext& ctx);

 private:
  std::unique_ptr<SceneObject> _root;
};

}  // namespace engine
