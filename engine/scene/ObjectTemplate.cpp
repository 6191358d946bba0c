/*
 * Turns a template file into a shared asset that owns a prototype hierarchy. LoadFile reads the
 * document and hands it to Build, which checks the top-level keys, has an ObjectReader build the
 * root and then finishes the context. Failure reasons collect in the LoadContext: LoadFile logs
 * them, while Build leaves that to its caller.
 */
#include "engine/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::unique_ptr<SceneObject> prototype) : _root(std::move(prototype)) {
  if (_root) name = _root->name;
}

ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<ObjectTemplate> ObjectTemplate::Build(const nlohmann::json& doc, LoadContext& ctx) {
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "kind" && it.key() != "root") {
      ctx.Fail("unknown key \"" + it.key() + "\" in a template file");
      return nullptr;
    }
  auto root = doc.find("root");
  if (root == doc.end()) {
    ctx.Fail("a template file needs a \"root\" object");
    return nullptr;
  }
  ObjectReader reader(ctx);
  auto object = reader.ReadObject(*root, "");
  // Finish comes after the whole hierarchy is built, since a reference may point to an object that
  // appears later in it.
  if (!object || !ctx.Finish()) return nullptr;
  return std::make_shared<ObjectTemplate>(std::move(object));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadFile(const std::string& path) {
  LoadContext ctx(ContentRoot::Shown(path));
  nlohmann::json doc;
  std::shared_ptr<ObjectTemplate> t;
  if (ContentFile::Read(path, ContentFile::TEMPLATE, doc, ctx)) t = Build(doc, ctx);
  if (!t) {
    Log::Line(ctx.Error());
    return nullptr;
  }
  return t;
}

}  // namespace engine
