// Any content file: scenes, templates and data assets are built the way the asset store builds them
// (against the real content, so their references resolve); other JSON goes through the readers of the
// catalogue, animations, materials, the build list and the project file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/ProjectSettings.h"

namespace {

engine::Runtime* runtime = nullptr;
std::string scratch;

void Build(const std::string& type, const std::string& file, std::vector<uint8_t> bytes) {
  const engine::AssetTypeLoader* loader = engine::AssetTypeLoaders::Find(type);
  if (!loader) return;
  engine::CatalogEntry entry;
  entry.guid = "0123456789abcdef0123456789abcdef";
  entry.address = "Fuzzed";
  entry.type = type;
  entry.file = file;
  std::string error;
  std::shared_ptr<void> decoded = loader->decode(entry, bytes, error);
  if (decoded && loader->build) loader->build(entry, decoded, error);
}

// The build list and the project file are read from files.
void ReadFromFile(const std::string& text, bool project) {
  {
    FILE* f = std::fopen(scratch.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  if (project) {
    engine::ProjectSettings::Load(scratch);
  } else {
    engine::BuildList builds;
    builds.Load(scratch);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  engine::ContentRoot::SetPath(DD_SOURCE_CONTENT);
  runtime = new engine::Runtime(engine::CreateHeadlessPlatform());
  engine::ProjectSettings::Load();
  engine::AssetStore::Get().Catalog();
  scratch = "/tmp/dd-fuzz-content-" + std::to_string(::getpid()) + ".json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> bytes(data, data + size);
  nlohmann::json doc;
  std::string error;
  if (!engine::JsonText::Parse(text, doc, error) || !doc.is_object()) return 0;
  std::string kind = engine::ContentFile::Kind(doc);
  if (kind == engine::ContentFile::SCENE) {
    Build(engine::AssetCatalog::SCENE, "scenes/Fuzzed.json", bytes);
  } else if (kind == engine::ContentFile::TEMPLATE) {
    Build(engine::AssetCatalog::TEMPLATE, "templates/Fuzzed.json", bytes);
  } else if (kind == engine::ContentFile::DATA) {
    Build(engine::AssetCatalog::DATA, "data/Fuzzed.json", bytes);
  } else if (doc.contains("assets")) {
    std::vector<std::string> problems;
    engine::AssetCatalog::Parse(text, "catalog.json", problems);
  } else if (doc.contains("scenes")) {
    ReadFromFile(text, false);
  } else if (doc.contains("layers") || doc.contains("physics")) {
    ReadFromFile(text, true);
    engine::ProjectSettings::Load();  // back to the real layers for the next input
  } else if (doc.contains("shader")) {
    Build(engine::AssetCatalog::MATERIAL, "materials/Fuzzed.json", bytes);
  } else {
    Build(engine::AssetCatalog::ANIMATION, "anim/Fuzzed.json", bytes);
  }
  return 0;
}
