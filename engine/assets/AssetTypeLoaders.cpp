#include "engine/assets/AssetTypeLoaders.h"

#include <map>

namespace engine {
namespace {
// Filled during static initialisation, read afterwards: no lock needed.
std::map<std::string, AssetTypeLoader>& Loaders() {
  static std::map<std::string, AssetTypeLoader> loaders;
  return loaders;
}
}  // namespace

bool AssetTypeLoaders::Register(const std::string& type, AssetTypeLoader loader) {
  Loaders()[type] = std::move(loader);
  return true;
}

const AssetTypeLoader* AssetTypeLoaders::Find(const std::string& type) {
  auto it = Loaders().find(type);
  return it == Loaders().end() ? nullptr : &it->second;
}

}  // namespace engine
