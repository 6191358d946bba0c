// Sound assets: WAV or Ogg Vorbis, decoded on the worker thread; the clip is named after its file.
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
    std::string name = std::filesystem::path(entry.file).stem().string();
    std::shared_ptr<Asset> clip = AudioClip::Decode(bytes, std::move(name), &error);
    return clip;
  };
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(audio, ::engine::AudioClipLoader())
