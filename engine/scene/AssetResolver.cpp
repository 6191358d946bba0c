/*
 * Holds the current resolver for the whole program without owning it, so it must be replaced
 * before it is destroyed.
 */
#include "engine/scene/AssetResolver.h"

namespace engine {

namespace {
AssetResolver*& CurrentResolver() {
  static AssetResolver* resolver = nullptr;
  return resolver;
}
}  // namespace

AssetResolver* AssetResolver::Current() { return CurrentResolver(); }
void AssetResolver::SetCurrent(AssetResolver* resolver) { CurrentResolver() = resolver; }

}  // namespace engine
