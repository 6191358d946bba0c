// The addressable asset store: loads the assets listed in the catalogue by address, by GUID reference
// or by label, reading and decoding on a worker thread and reporting on the main thread in a later
// frame phase. Every request for a loaded asset shares it; requests made while it loads share that
// one load. When the active scene changes, the store lets go of the assets nothing else holds any more
// (a shared pointer held anywhere keeps its asset, so an asset in use is never freed); they are loaded
// again when asked for. The store is also the content's asset resolver, so asset
// fields in scenes, templates and data assets resolve through the same catalogue and cache.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetListLoad.h"
#include "engine/assets/AssetLoad.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/InstantiateLoad.h"
#include "engine/assets/SceneAddressLoad.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetResolver.h"

namespace engine {

class AssetStore final : public EngineSystem, public AssetResolver {
 public:
  // The catalogue's place under the content root.
  static constexpr const char* CATALOG_FILE = "catalog.json";

  // The running engine's store, created (and installed as the asset resolver) on first use.
  static AssetStore& Get() { return Runtime::Get().System<AssetStore>(); }

  AssetStore();
  ~AssetStore() override;
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The catalogue, read from the content root on first use. A missing or unreadable catalogue is
  // logged once and leaves the store empty.
  const AssetCatalog& Catalog();
  // Reads another catalogue in place of the current one (a path under the content root, or absolute).
  // Assets loaded already stay loaded. False with a log line when the file cannot be read; every
  // unusable entry gets a log line of its own.
  bool LoadCatalog(const std::string& path);
  // What was wrong with the catalogue last read: one line per unusable entry, or the file itself.
  const std::vector<std::string>& CatalogProblems() const { return _catalogProblems; }

  template <class T>
  std::shared_ptr<AssetLoad<T>> Load(const std::string& address);
  template <class T>
  std::shared_ptr<AssetLoad<T>> Load(const AssetReference& reference);
  // every, if set, is called once per asset of type T as it arrives, before the list completes.
  template <class T>
  std::shared_ptr<AssetListLoad<T>> LoadAll(const std::string& label,
                                            std::function<void(const std::shared_ptr<T>&)> every = {});

  // Loads the template at the address and places a live, woken copy of it at the end of the active
  // scene's roots or under parent (at the template's own placement, or at the one given).
  std::shared_ptr<InstantiateLoad> InstantiateAsync(const std::string& address, SceneObject* parent = nullptr);
  std::shared_ptr<InstantiateLoad> InstantiateAsync(const std::string& address, Vec3 position, Quat rotation,
                                                    SceneObject* parent = nullptr);
  // Loads the scene catalogued at the address in place of the loaded scenes, as the scene manager loads
  // built-in scenes; the scene is named after its address.
  std::shared_ptr<SceneAddressLoad> LoadSceneAsync(const std::string& address);

  // Loads at once on the main thread, through the same cache (content checks, resolving content).
  // key: an address, a GUID or a catalogued file. nullptr with a reason on failure; nothing is logged.
  std::shared_ptr<Asset> LoadNow(const std::string& key, std::string& error);
  std::shared_ptr<Asset> Resolve(const std::string& key, std::type_index type, std::string& error) override;
  // Every catalogued asset the content names (a text that is an address, GUID or catalogued file, also
  // as {"guid": ...} or {"address": ...}) that is not loaded yet, read and decoded on the worker, and in
  // turn what those name. Other content files it names (templates, data assets, scenes) are left out,
  // as content names those mostly to load them later by reference, except the templates its objects
  // are made from and what the asset fields of its components and data assets hold.
  std::shared_ptr<Pending> Fetch(const nlohmann::json& content) override;

  bool IsLoaded(const std::string& key);
  // The heap the loaded assets' contents take (pixels, samples), a picture shared by several once.
  size_t LoadedBytes() const;
  // Lets go of every loaded asset that nothing but the store holds (and, in turn, of what only those
  // held, a template's pictures): freed now, loaded again when asked for. Assets still loading stay.
  // Returns how many were let go. Called when the active scene changes.
  size_t ReleaseUnused();

  void OnEndOfFrame() override;
  // Files read so far, on any thread.
  int FilesRead() const { return _filesRead; }

  // "\"<address>\" (file <file>)", as every line about an asset names it.
  static std::string Describe(const CatalogEntry& entry);

  void OnShutdown() override;

 private:
  using Done = std::function<void(const std::shared_ptr<Asset>&, const CatalogEntry&)>;
  struct Slot {
    CatalogEntry entry;
    std::shared_ptr<Asset> asset;
    bool loading = false;   // a worker job is on its way
    bool building = false;  // being built on the main thread (a reference back to it is a cycle)
    bool fetched = false;   // the assets its content names have been loaded for its build
    std::vector<Done> waiters;
  };
  Slot* FindSlot(const CatalogEntry& entry);
  // Starts or joins the load of one asset; done runs on the main thread in a later frame phase.
  void Request(const CatalogEntry& entry, Done done);
  void FinishLoad(Slot& slot, std::shared_ptr<void> decoded, std::string error);
  // placed: content is the template an object is made from, or the value of an asset field.
  void CollectUnloaded(const nlohmann::json& content, std::vector<Slot*>& out, bool placed = false);
  std::shared_ptr<Asset> Build(Slot& slot, std::shared_ptr<void> decoded, std::string& error);
  std::string ReadFile(const std::string& path, std::vector<uint8_t>& bytes);
  // Reports on the next frame, never inside the call that asked.
  static void Later(std::function<void()> work);
  void LogUnknown(const char* what, const std::string& key);
  // One typed load of a catalogue entry, or of none (which finishes empty on a later frame).
  template <class T>
  std::shared_ptr<AssetLoad<T>> LoadEntry(const CatalogEntry* entry, std::string name, const char* what,
                                          const std::string& key);
  static void LogWrongType(const CatalogEntry& entry, const std::type_info& wanted);
  std::shared_ptr<InstantiateLoad> StartInstance(const std::string& address, bool placed, Vec3 position, Quat rotation,
                                                 SceneObject* parent);

  AssetCatalog _catalog;
  bool _catalogRead = false;
  std::vector<std::string> _catalogProblems;
  std::map<std::string, std::unique_ptr<Slot>> _slots;  // by GUID; never removed (an asset let go leaves its slot)
  const Scene* _activeScene = nullptr;  // the active scene at the last end of frame
  AssetWorker _worker;
  std::atomic<int> _filesRead = 0;
  std::vector<std::shared_ptr<SceneAddressLoad>> _sceneLoads;  // kept until the scene manager reports
  // Work handed to the main thread checks this, so nothing runs against a store that has gone.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

template <class T>
std::shared_ptr<AssetLoad<T>> AssetStore::Load(const std::string& address) {
  return LoadEntry<T>(Catalog().FindByAddress(address), address, "address", address);
}

template <class T>
std::shared_ptr<AssetLoad<T>> AssetStore::Load(const AssetReference& reference) {
  const CatalogEntry* entry = reference.IsSet() ? Catalog().FindByGuid(reference.guid) : nullptr;
  return LoadEntry<T>(entry, reference.ToString(), "GUID", reference.guid);
}

template <class T>
std::shared_ptr<AssetLoad<T>> AssetStore::LoadEntry(const CatalogEntry* entry, std::string name, const char* what,
                                                    const std::string& key) {
  auto handle = std::make_shared<AssetLoad<T>>(std::move(name));
  if (!entry) {
    LogUnknown(what, key);
    Later([handle] { handle->Finish(nullptr); });
    return handle;
  }
  Request(*entry, [handle](const std::shared_ptr<Asset>& asset, const CatalogEntry& e) {
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (asset && !typed) LogWrongType(e, typeid(T));
    handle->Finish(std::move(typed));
  });
  return handle;
}

template <class T>
std::shared_ptr<AssetListLoad<T>> AssetStore::LoadAll(const std::string& label,
                                                      std::function<void(const std::shared_ptr<T>&)> every) {
  auto handle = std::make_shared<AssetListLoad<T>>(label);
  std::vector<const CatalogEntry*> entries = Catalog().WithLabel(label);
  if (entries.empty()) {
    LogUnknown("label", label);
    Later([handle] { handle->FinishEmpty(); });
    return handle;
  }
  handle->_arrived.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // Assets of other types under the label are not part of this list.
    Request(*entries[i], [handle, i, every](const std::shared_ptr<Asset>& asset, const CatalogEntry&) {
      auto typed = std::dynamic_pointer_cast<T>(asset);
      if (typed && every) every(typed);
      handle->Arrive(i, std::move(typed));
    });
  }
  return handle;
}

}  // namespace engine
