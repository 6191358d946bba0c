// Sprite assets: a picture file and how to cut it, from the catalogue entry's settings:
//   "settings": {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "rect": [x, y, width, height]}
// The rectangle is in pixels from the bottom-left corner and defaults to the whole picture; the pivot is
// relative to the rectangle. The texture settings of texture assets apply as well.
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/assets/TextureImport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/JsonText.h"

namespace engine {
namespace {

bool Numbers(const nlohmann::json& settings, const char* key, size_t count, std::vector<float>& out,
             std::string& error) {
  if (!settings.contains(key)) return true;
  const nlohmann::json& v = settings[key];
  if (!v.is_array() || v.size() != count || !std::all_of(v.begin(), v.end(), [](auto& n) { return n.is_number(); })) {
    error = std::string("the setting \"") + key + "\" needs " + std::to_string(count) + " numbers, not " + JsonText::Quote(v);
    return false;
  }
  out.clear();
  for (const auto& n : v) out.push_back(n.get<float>());
  return true;
}

std::shared_ptr<Asset> BuildSprite(const CatalogEntry& entry, std::shared_ptr<void> image, std::string& error) {
  std::shared_ptr<Texture2D> texture = TextureImport::Make(entry, image, error, TextureImport::For::Sprite);
  if (!texture) return nullptr;
  const nlohmann::json& s = entry.settings.is_object() ? entry.settings : nlohmann::json::object();
  std::vector<float> pivot = {0.5f, 0.5f};
  std::vector<float> rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  if (!Numbers(s, "pivot", 2, pivot, error) || !Numbers(s, "rect", 4, rect, error)) return nullptr;
  float ppu = 100;
  if (s.contains("pixelsPerUnit")) {
    if (!s["pixelsPerUnit"].is_number() || s["pixelsPerUnit"].get<float>() <= 0) {
      error = "the setting \"pixelsPerUnit\" must be a number above 0";
      return nullptr;
    }
    ppu = s["pixelsPerUnit"].get<float>();
  }
  // Checked here so that a bad cut is reported once, with the asset's address and file.
  if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > texture->Width() ||
      rect[1] + rect[3] > texture->Height()) {
    error = "the setting \"rect\" does not lie inside the " + std::to_string(texture->Width()) + "x" +
            std::to_string(texture->Height()) + " picture";
    return nullptr;
  }
  std::string name = texture->name;
  return Sprite::Create(std::move(texture), Rect{rect[0], rect[1], rect[2], rect[3]}, Vec2{pivot[0], pivot[1]}, ppu,
                        std::move(name));
}

AssetTypeLoader SpriteLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry&, std::vector<uint8_t>& bytes, std::string& error) {
    return TextureImport::Decode(bytes, error);
  };
  loader.build = BuildSprite;
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(sprite, ::engine::SpriteLoader())
