// Turns an asset reference in content (an address or a GUID) into a loaded asset. The asset store
// installs itself as the current resolver; tests install a fake.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

#include "engine/core/Asset.h"
#include "engine/core/Pending.h"

namespace engine {

class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // The asset under key, of the given type or a type derived from it, loaded synchronously.
  // Returns nullptr and sets error to a short reason when there is none.
  virtual std::shared_ptr<Asset> Resolve(const std::string& key, std::type_index type, std::string& error) = 0;
  // Starts loading, off the main thread, the assets a parsed content file names, so that resolving
  // them while it is built finds them loaded. The handle is done on the main thread once all of them
  // have arrived or failed; nullptr when nothing needs loading (nothing is loaded by default).
  virtual std::shared_ptr<Pending> Fetch(const nlohmann::json&) { return nullptr; }

  // nullptr until an asset store installs itself; content then resolves only content file paths.
  static AssetResolver* Current();
  static void SetCurrent(AssetResolver* resolver);
};

}  // namespace engine
