/*
 * Decodes picture bytes to an image, then turns the image into a texture carrying the entry's
 * filter and wrap settings. Make remembers its textures through weak references keyed by file and
 * settings, so matching entries can share one without the map keeping it alive. The map has no
 * lock, so Make must stay on one thread; Decode does not touch it.
 */
#include "engine/assets/TextureImport.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "engine/assets/AssetCatalog.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/JsonText.h"
#include "engine/storage/ImageCodec.h"

namespace engine {
namespace {

template <class E>
bool ReadChoice(const nlohmann::json& settings, const char* key, const std::map<std::string, E>& names, E& out,
                std::string& error) {
  // A missing key counts as success and leaves out at the caller's default.
  if (!settings.is_object() || !settings.contains(key)) return true;
  const nlohmann::json& value = settings[key];
  // A value that is no string ends in the same error as an unknown name.
  auto it = value.is_string() ? names.find(value.get<std::string>()) : names.end();
  if (it == names.end()) {
    error = std::string("the setting \"") + key + "\" is " + JsonText::Quote(value) + ", not one of";
    for (const auto& [name, _] : names) error += " " + name;
    return false;
  }
  out = it->second;
  return true;
}

// The textures made from files that are still alive, by file and settings.
using MadeKey = std::tuple<std::string, FilterMode, TextureWrapMode>;
std::map<MadeKey, std::weak_ptr<Texture2D>>& Made() {
  static std::map<MadeKey, std::weak_ptr<Texture2D>> made;
  return made;
}

}  // namespace

std::shared_ptr<void> TextureImport::Decode(std::vector<uint8_t>& bytes, std::string& error) {
  std::optional<Image> image = ImageCodec::Decode(bytes, &error);
  if (!image) return nullptr;
  return std::make_shared<Image>(std::move(*image));
}

std::shared_ptr<Texture2D> TextureImport::Make(const CatalogEntry& entry, const std::shared_ptr<void>& image,
                                               std::string& error, For use) {
  static const std::map<std::string, FilterMode> FILTERS = {
      {"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}};
  static const std::map<std::string, TextureWrapMode> WRAPS = {{"Repeat", TextureWrapMode::Repeat},
                                                               {"Clamp", TextureWrapMode::Clamp},
                                                               {"Mirror", TextureWrapMode::Mirror},
                                                               {"MirrorOnce", TextureWrapMode::MirrorOnce}};
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  if (!ReadChoice(entry.settings, "filterMode", FILTERS, filter, error) ||
      !ReadChoice(entry.settings, "wrapMode", WRAPS, wrap, error))
    return nullptr;
  auto& made = Made();
  // The sweep must come before the lookup: a new entry starts out expired, and erasing it would
  // leave kept dangling.
  std::erase_if(made, [](const auto& m) { return m.second.expired(); });
  std::weak_ptr<Texture2D>& kept = made[MadeKey{entry.file, filter, wrap}];
  if (std::shared_ptr<Texture2D> same = kept.lock()) {
    if (use == For::Sprite || same->address.empty()) return same;
  }
  // The cast is unchecked, so image must be what Decode returned.
  auto texture =
      Texture2D::FromImage(*std::static_pointer_cast<Image>(image), std::filesystem::path(entry.file).stem().string());
  if (!texture) {
    error = "the image is not a usable picture";
    return nullptr;
  }
  texture->filterMode = filter;
  texture->wrapMode = wrap;
  // If a live texture was turned down above because it has an address, the map keeps pointing to
  // it. Later sprites then share that one, and the new texture stays unlisted.
  if (kept.expired()) kept = texture;
  return texture;
}

}  // namespace engine
