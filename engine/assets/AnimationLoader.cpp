// Animation data assets: an animator's parameters, states and transitions (JSON), with the sprites
// and other assets its keys name resolved through the store.
#include "engine/anim/AnimationData.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/scene/JsonText.h"

namespace engine {
namespace {

std::shared_ptr<Asset> ResolveKeyAsset(const std::string& reference) {
  std::string error;
  return AssetStore::Get().LoadNow(reference, error);
}

AssetTypeLoader AnimationLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry&, std::vector<uint8_t>& bytes, std::string& error) -> std::shared_ptr<void> {
    auto doc = std::make_shared<nlohmann::json>();
    std::string parseError;
    if (!JsonText::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *doc, parseError)) {
      error = parseError;
      return nullptr;
    }
    return doc;
  };
  // The animation reader writes its own line, named as the store names the asset.
  loader.namesAssets = true;
  loader.build = [](const CatalogEntry& entry, std::shared_ptr<void> decoded,
                    std::string& error) -> std::shared_ptr<Asset> {
    auto data = AnimationData::FromJson(*std::static_pointer_cast<nlohmann::json>(decoded), AssetStore::Describe(entry),
                                        ResolveKeyAsset);
    if (!data) {
      error = "the animation data is malformed (the log says where)";
      return nullptr;
    }
    data->name.clear();  // named after its file by the store
    return data;
  };
  loader.buildLogsFailures = true;
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(animation, ::engine::AnimationLoader())
