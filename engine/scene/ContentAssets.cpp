#include "engine/scene/ContentAssets.h"

#include "engine/scene/ContentRoot.h"

namespace engine {

bool ContentAssets::IsContentFile(const std::string& key) {
  return key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0 && ContentRoot::Exists(key);
}

std::shared_ptr<Asset> ContentAssets::Load(const std::string& key, std::string& error) {
  error = "content files cannot be loaded yet: " + key;
  return nullptr;
}

}  // namespace engine
