/*
 * Builds a data asset from a JSON document by way of the type registry. LoadFile opens a
 * LoadContext for the path, gets the document through ContentFile and hands it to Build, which
 * creates an instance of the named type and lets ObjectReader fill its fields. Failures on the way
 * are recorded in that one context, and LoadFile logs its error once.
 */
#include "engine/scene/DataAsset.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

const TypeInfo* DataAsset::Type() const { return TypeRegistry::Instance().Find(std::type_index(typeid(*this))); }

std::shared_ptr<DataAsset> DataAsset::Build(const nlohmann::json& doc, LoadContext& ctx) {
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "kind" && it.key() != "type" && it.key() != "name" && it.key() != "fields") {
      ctx.Fail("unknown key \"" + it.key() + "\" in a data asset file");
      return nullptr;
    }
  auto typeIt = doc.find("type");
  if (typeIt == doc.end() || !typeIt->is_string()) {
    ctx.Fail("a data asset file needs a \"type\"");
    return nullptr;
  }
  std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || type->kind != TypeInfo::Kind::DataAsset) {
    ctx.Fail("unknown data asset type \"" + typeName + "\"");
    return nullptr;
  }
  if (!type->create) {
    ctx.Fail("the data asset type \"" + typeName + "\" is abstract");
    return nullptr;
  }
  // create gives an untyped pointer, taken as an Asset* here and passed to ReadFields as an Asset*
  // again. Both sides must go through the same base, or the address could be off for a type with
  // several bases.
  std::shared_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(static_cast<Asset*>(type->create())));
  if (!asset) {
    ctx.Fail("the type \"" + typeName + "\" does not derive from DataAsset");
    return nullptr;
  }
  // The default name is the file name without folder and extension: "cars/fast.json" gives "fast".
  asset->name = std::filesystem::path(ctx.File()).stem().string();
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) {
      ctx.Fail("expected a text as the name");
      return nullptr;
    }
    asset->name = it->get<std::string>();
  }
  // Set before the fields are read, so that it holds for each of them.
  ctx.SetAllowsReferences(false);
  if (auto it = doc.find("fields"); it != doc.end())
    if (!ObjectReader::ReadFields(static_cast<void*>(static_cast<Asset*>(asset.get())), *type, *it, ctx)) return nullptr;
  // Until this succeeds, queued references and setters have not been applied and the asset is
  // incomplete.
  if (!ctx.Finish()) return nullptr;
  return asset;
}

std::shared_ptr<DataAsset> DataAsset::LoadFile(const std::string& path) {
  LoadContext ctx(ContentRoot::Shown(path));
  nlohmann::json doc;
  std::shared_ptr<DataAsset> asset;
  if (ContentFile::Read(path, ContentFile::DATA, doc, ctx)) asset = Build(doc, ctx);
  if (!asset) {
    Log::Line(ctx.Error());
    return nullptr;
  }
  return asset;
}

void DataAsset::ReportWrongType(const std::string& path) {
  Log::Write("Content error in ", ContentRoot::Shown(path), ": the data asset is of another type");
}

}  // namespace engine
