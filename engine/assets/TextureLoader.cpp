// Texture assets: PNG or JPEG files.
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/assets/TextureImport.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// The two steps must stay a pair: the image Decode returns travels as a shared_ptr<void>, and Make
// casts it back without a check.
AssetTypeLoader TextureLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry&, std::vector<uint8_t>& bytes, std::string& error) {
    return TextureImport::Decode(bytes, error);
  };
  loader.build = [](const CatalogEntry& entry, std::shared_ptr<void> image,
                    std::string& error) -> std::shared_ptr<Asset> {
    // With this use, Make does not return a live texture that already has an address.
    return TextureImport::Make(entry, image, error, TextureImport::For::TextureAsset);
  };
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(texture, ::engine::TextureLoader())
