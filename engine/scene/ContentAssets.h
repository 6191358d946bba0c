// Assets that content names by their file path under the content root (object templates and data
// assets), for references that no asset store resolves.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class ContentAssets {
 public:
  // Whether key names a content file (a .json file under the content root).
  static bool IsContentFile(const std::string& key);
  // Loads the template or data asset in that file; nullptr with a reason on failure.
  static std::shared_ptr<Asset> Load(const std::string& key, std::string& error);
};

}  // namespace engine
