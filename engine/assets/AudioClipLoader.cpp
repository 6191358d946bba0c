// Sound assets: WAV or Ogg Vorbis, decoded on the worker thread. A clip is named after its address (its
// file's stem when it has none), so a clip's name matches the id the game asks for it by.
#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

AssetTypeLoader AudioClipLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry& entry, std::vector<uint8_t>& bytes,
                     std::string& error) -> std::shared_ptr<void> {
    std::string name = entry.address.empty() ? std::filesystem::path(entry.file).stem().string() : entry.address;
    std::shared_ptr<Asset> clip = AudioClip::Decode(bytes, std::move(name), &error);
    return clip;
  };
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(audio, ::engine::AudioClipLoader())
