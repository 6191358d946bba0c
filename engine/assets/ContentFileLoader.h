// The part that template, data asset and scene loaders share: content files are parsed on the worker
// thread and built on the main thread, and their failures become one short reason.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetTypeLoaders.h"

namespace engine {

class LoadContext;

class ContentFileLoader {
 public:
  // Builds the asset from the parsed document; nullptr with the reason in ctx.
  using BuildFn =
      std::function<std::shared_ptr<Asset>(const CatalogEntry& entry, const nlohmann::json& doc, LoadContext& ctx)>;
  // A loader for files of the given kind ("template", "data", "scene").
  static AssetTypeLoader For(const char* kind, BuildFn build);
  // The context's error without its "Content error in <file>" opening (the store names the file).
  static std::string Reason(const LoadContext& ctx);
};

}  // namespace engine
