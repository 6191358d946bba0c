/*
 * Loads an asset straight from its content file, choosing the builder by the file's kind. Files
 * under construction are kept on a stack shared by all calls, which has no lock, so loads must not
 * overlap on different threads.
 */
#include "engine/scene/ContentAssets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

namespace {
// Files being built right now, innermost last: a template that contains itself would never end.
std::vector<std::string>& Building() {
  static std::vector<std::string> files;
  return files;
}
}  // namespace

bool ContentAssets::IsContentFile(const std::string& key) {
  // The length test keeps the subtraction from wrapping and rejects a bare ".json".
  return key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0 && ContentRoot::Exists(key);
}

std::shared_ptr<Asset> ContentAssets::Load(const std::string& key, std::string& error) {
  // One spelling per file, so a cycle is found even when references write the path differently.
  std::string file = ContentRoot::Shown(key);
  auto& building = Building();
  if (std::find(building.begin(), building.end(), file) != building.end()) {
    error = "it contains itself";
    return nullptr;
  }
  building.push_back(file);
  LoadContext ctx(file);
  nlohmann::json doc;
  std::shared_ptr<Asset> asset;
  if (ContentFile::Read(key, "", doc, ctx)) {
    std::string kind = ContentFile::Kind(doc);
    if (kind == ContentFile::TEMPLATE) {
      asset = ObjectTemplate::Build(doc, ctx);
    } else if (kind == ContentFile::DATA) {
      asset = DataAsset::Build(doc, ctx);
    } else {
      ctx.Fail("a " + (kind.empty() ? std::string("file without a kind") : kind) + " is not an asset");
    }
  }
  // Reached on success and on reported failure alike; an entry left behind would make the next
  // load of this file fail as a cycle.
  building.pop_back();
  if (!asset) {
    error = ctx.Detail();
    return nullptr;
  }
  return asset;
}

}  // namespace engine
