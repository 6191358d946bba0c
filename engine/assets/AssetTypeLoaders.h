// How the store turns a catalogue type's files into assets, one loader per type. Each loader's module
// registers it from its own source file, so the store keeps no central list:
//
//   DD_REGISTER_ASSET_LOADER(font, FontLoader())
//
// Decode runs on the worker thread and may only read its arguments (parse, decode pixels or sound);
// Build runs on the main thread and makes what needs it (scene objects, textures, nested references).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

struct CatalogEntry;

struct AssetTypeLoader {
  using Decoded = std::shared_ptr<void>;
  // bytes: the whole file. Returns nullptr with a reason in error on failure.
  std::function<Decoded(const CatalogEntry& entry, std::vector<uint8_t>& bytes, std::string& error)> decode;
  // May be empty when decode already made the asset: Decoded then holds a std::shared_ptr<Asset>.
  std::function<std::shared_ptr<Asset>(const CatalogEntry& entry, Decoded decoded, std::string& error)> build;
  // Decoded is a parsed JSON document (std::shared_ptr<nlohmann::json>) that may name other assets:
  // the store loads those on the worker before build runs, so build finds them loaded.
  bool namesAssets = false;
  // Build writes the one log line of a failure itself (naming the asset's address and file), so the
  // store adds none; error then only feeds synchronous callers.
  bool buildLogsFailures = false;
};

class AssetTypeLoaders {
 public:
  // A later registration for the same type replaces the earlier one.
  static bool Register(const std::string& type, AssetTypeLoader loader);
  static const AssetTypeLoader* Find(const std::string& type);
};

}  // namespace engine

#define DD_ASSET_LOADER_CAT_(a, b) a##b
#define DD_ASSET_LOADER_NAME_(type, line) DD_ASSET_LOADER_CAT_(ddAssetLoader_##type##_, line)
#define DD_REGISTER_ASSET_LOADER(type, loader)                                                                      \
  namespace {                                                                                                       \
  [[maybe_unused]] const bool DD_ASSET_LOADER_NAME_(type, __LINE__) = ::engine::AssetTypeLoaders::Register(#type,   \
                                                                                                           loader); \
  }
