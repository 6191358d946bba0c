/*
 * Splits the loading of a content file into two halves that share one JSON document: decode parses
 * it and checks its kind, and build hands it to the caller's function. Each half makes its own
 * LoadContext, and Reason turns a failure recorded there into the error string.
 */
#include "engine/assets/ContentFileLoader.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/LoadContext.h"

namespace engine {

std::string ContentFileLoader::Reason(const LoadContext& ctx) {
  const std::string& error = ctx.Error();
  std::string opening = "Content error in " + ctx.File();
  // rfind from position 0 tests only the start. With the opening and its separator cut, "Content
  // error in a.json: bad key" becomes "bad key"; other errors come back whole.
  if (error.rfind(opening, 0) != 0) return error;
  size_t rest = opening.size();
  if (error.compare(rest, 2, ", ") == 0 || error.compare(rest, 2, ": ") == 0) rest += 2;
  return error.substr(rest);
}

AssetTypeLoader ContentFileLoader::For(const char* kind, BuildFn build) {
  AssetTypeLoader loader;
  // The lambda keeps the bare pointer, so kind must outlive the loader.
  loader.decode = [kind](const CatalogEntry& entry, std::vector<uint8_t>& bytes,
                         std::string& error) -> std::shared_ptr<void> {
    auto doc = std::make_shared<nlohmann::json>();
    LoadContext ctx(entry.file);
    if (!ContentFile::Parse(std::string(bytes.begin(), bytes.end()), kind, *doc, ctx)) {
      error = Reason(ctx);
      return nullptr;
    }
    return doc;
  };
  loader.namesAssets = true;
  loader.build = [build](const CatalogEntry& entry, std::shared_ptr<void> decoded,
                         std::string& error) -> std::shared_ptr<Asset> {
    LoadContext ctx(entry.file);
    std::shared_ptr<Asset> asset = build(entry, *std::static_pointer_cast<nlohmann::json>(decoded), ctx);
    if (!asset) error = Reason(ctx);
    return asset;
  };
  return loader;
}

}  // namespace engine
