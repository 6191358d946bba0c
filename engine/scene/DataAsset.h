// Base of data assets: designer-set values in a file of their own ({"kind": "data", "type": "CarData",
// "fields": {...}}), loaded by the registered type (DD_REGISTER_DATA_ASSET). Data assets may name other
// assets but no scene objects.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace engine {

class LoadContext;
struct TypeInfo;

class DataAsset : public Asset {
 public:
  // The registered type of this asset; nullptr for a type that is not registered.
  const TypeInfo* Type() const;

  // Loads a data asset file (under the content root, or absolute); nullptr with one log line on failure.
  static std::shared_ptr<DataAsset> LoadFile(const std::string& path);
  template <class T>
  static std::shared_ptr<T> LoadFileAs(const std::string& path) {
    auto asset = LoadFile(path);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed) ReportWrongType(path);
    return typed;
  }
  // Builds a data asset from a parsed file; nullptr with the reason in ctx.
  static std::shared_ptr<DataAsset> Build(const nlohmann::json& doc, LoadContext& ctx);

 private:
  static void ReportWrongType(const std::string& path);
};

}  // namespace engine
