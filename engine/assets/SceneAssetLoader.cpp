// Scene assets: the file is parsed and its objects built as prototypes, so every reference in it is
// checked, then the objects go; only the file's place is kept.
#include <memory>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ContentFileLoader.h"
#include "engine/assets/SceneAsset.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"

namespace engine {
namespace {

std::shared_ptr<Asset> BuildScene(const CatalogEntry& entry, const nlohmann::json& doc, LoadContext& ctx) {
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "kind" && it.key() != "objects") {
      ctx.Fail("unknown key \"" + it.key() + "\" in a scene file");
      return nullptr;
    }
  std::vector<std::unique_ptr<SceneObject>> roots;
  ObjectReader reader(ctx);
  auto objects = doc.find("objects");
  if (objects != doc.end() && !reader.ReadObjects(*objects, roots)) return nullptr;
  if (!ctx.Finish()) return nullptr;
  return std::make_shared<SceneAsset>(entry.file);
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(scene, ::engine::ContentFileLoader::For(::engine::ContentFile::SCENE, ::engine::BuildScene))
