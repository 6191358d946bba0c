/*
 * Loads each catalogue asset through the store, then decodes and builds each scene on the build
 * list directly with the scene loader, all on the calling thread. A failure is printed and counted
 * and the check goes on, so one run reports them together. The final count decides the returned
 * code.
 */
#include "engine/assets/ContentCheck.h"

#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/core/Runtime.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Builds a built-in scene's objects the way a catalogued scene is checked, without placing them.
bool CheckScene(const BuildList::Entry& scene, std::string& error) {
  const AssetTypeLoader* loader = AssetTypeLoaders::Find(AssetCatalog::SCENE);
  std::string text;
  if (!ContentRoot::ReadText(scene.file, text, error)) return false;
  CatalogEntry entry;
  entry.address = scene.name;
  entry.type = AssetCatalog::SCENE;
  entry.file = scene.file;
  std::vector<uint8_t> bytes(text.begin(), text.end());
  std::shared_ptr<void> decoded = loader->decode(entry, bytes, error);
  // The built asset is dropped on return, as just its being non-null matters; a failed decode
  // skips the build.
  return decoded && loader->build(entry, decoded, error);
}

int Check(std::ostream& out) {
  AssetStore& store = AssetStore::Get();
  int failures = 0;
  // The result can be ignored because CatalogProblems also holds a failure to read the file
  // itself.
  store.LoadCatalog(AssetStore::CATALOG_FILE);
  for (const std::string& problem : store.CatalogProblems()) {
    out << "FAILED catalogue " << problem << "\n";
    ++failures;
  }
  if (ContentRoot::Exists(ProjectSettings::FILE)) {
    std::string error;
    if (!ProjectSettings::Load(ProjectSettings::FILE, error)) {
      out << "FAILED project settings: " << error << "\n";
      ++failures;
    }
  }
  const AssetCatalog& catalog = store.Catalog();
  for (const CatalogEntry& e : catalog.Entries()) {
    std::string error;
    if (store.LoadNow(e.guid, error)) continue;
    std::string file = "file " + ContentRoot::Shown(e.file) + ": ";
    // The line printed below names the file already, so an error that opens with it is cut: where
    // Shown gives a.json, "file a.json: bad value" becomes "bad value".
    if (error.rfind(file, 0) == 0) error = error.substr(file.size());
    out << "FAILED " << e.type << " \"" << e.address << "\" (file " << e.file << "): " << error << "\n";
    ++failures;
  }
  BuildList builds;
  size_t scenes = 0;
  if (std::string error; !builds.Load(BuildList::FILE, error)) {
    out << "FAILED build list: " << error << "\n";
    ++failures;
  }
  for (const BuildList::Entry& scene : builds.Entries()) {
    ++scenes;
    std::string error;
    if (!CheckScene(scene, error)) {
      out << "FAILED scene \"" << scene.name << "\" (file " << scene.file << "): " << error << "\n";
      ++failures;
    }
  }
  out << "Content check: " << catalog.Entries().size() << " assets and " << scenes << " built-in scenes, " << failures
      << (failures == 1 ? " failure" : " failures") << "\n";
  return failures ? 1 : 0;
}

}  // namespace

int ContentCheck::Run(std::ostream& out) {
  if (Runtime::Exists()) return Check(out);
  // Must stay alive until Check returns, since the store is reached through the running engine.
  Runtime runtime(CreateHeadlessPlatform());
  return Check(out);
}

}  // namespace engine
