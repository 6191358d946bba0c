// Font assets: TrueType or OpenType files, opened by the text renderer on the main thread.
#include <cstring>
#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/scene/ContentRoot.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// The font library reports a bad file in a line of its own; checking the signature first keeps a
// file that is no font at all to the store's one line.
bool LooksLikeFont(const std::vector<uint8_t>& bytes) {
  static const char* const SIGNATURES[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
  if (bytes.size() < 12) return false;
  for (const char* s : SIGNATURES)
    if (std::memcmp(bytes.data(), s, 4) == 0) return true;
  return false;
}

AssetTypeLoader FontLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry&, std::vector<uint8_t>& bytes, std::string& error) -> std::shared_ptr<void> {
    if (!LooksLikeFont(bytes)) {
      error = "not a TrueType or OpenType font";
      return nullptr;
    }
    return std::make_shared<bool>(true);
  };
  loader.build = [](const CatalogEntry& entry, std::shared_ptr<void>, std::string& error) -> std::shared_ptr<Asset> {
    std::shared_ptr<Font> font = Font::Load(ContentRoot::Resolve(entry.file));
    if (!font) {
      error = "the font cannot be opened";
      return nullptr;
    }
    font->name = std::filesystem::path(entry.file).stem().string();
    return font;
  };
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(font, ::engine::FontLoader())
