/*
 * Takes each asset through a slot keyed by GUID, which holds the cached asset, the state of its
 * load and the callbacks waiting for it. Request queues a callback and posts one read-and-decode
 * job; the job changes no slot but hands its result to FinishLoad, and Build makes the asset
 * there. When content names other assets, FinishLoad has Fetch load those first and is then
 * entered a second time to build. LoadNow goes through the same slots in a single call, and asset
 * references met during a build come back in through it. Instances and scenes are handles layered
 * on these loads.
 */
#include "engine/assets/AssetStore.h"

#include <cxxabi.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetTypeLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

AssetStore::AssetStore() { AssetResolver::SetCurrent(this); }

// Teardown may run twice, once by the engine's call and once here; the second pass finds the
// pointer, the list and the resolver already let go.
AssetStore::~AssetStore() { OnShutdown(); }

void AssetStore::OnShutdown() {
  // Jobs on the worker call ReadFile on this object, so the worker is stopped before the rest is
  // taken down.
  _worker.Stop();
  // This is the only lasting strong reference, so from here alive.lock() fails in the callbacks
  // that captured a weak copy, and they return without touching the store or a slot.
  _alive.reset();
  _sceneLoads.clear();
  // Another store may have installed itself since; its registration is left alone.
  if (AssetResolver::Current() == this) AssetResolver::SetCurrent(nullptr);
}

// ---- catalogue ----------------------------------------------------------------------------------

const AssetCatalog& AssetStore::Catalog() {
  if (!_catalogRead) LoadCatalog(CATALOG_FILE);
  return _catalog;
}

bool AssetStore::LoadCatalog(const std::string& path) {
  // Set before the read, so a catalogue that fails to read is not tried again on every Catalog()
  // call.
  _catalogRead = true;
  std::string text, error;
  std::string shown = ContentRoot::Shown(path);
  _catalogProblems.clear();
  if (!ContentRoot::ReadText(path, text, error)) {
    _catalogProblems.push_back(shown + " could not be read: " + error);
    Log::Write("Asset catalogue ", _catalogProblems.back());
    std::vector<std::string> none;
    // Parsing an empty list rather than resetting the catalogue keeps its path, which LogUnknown
    // and LoadNow put in their messages. The separate problem list leaves the read error as the
    // one entry in _catalogProblems.
    _catalog = AssetCatalog::Parse("{\"assets\": []}", shown, none);
    return false;
  }
  _catalog = AssetCatalog::Parse(text, shown, _catalogProblems);
  for (const std::string& p : _catalogProblems) Log::Write("Asset catalogue ", p);
  for (const CatalogEntry& e : _catalog.Entries()) {
    // An entry seen before keeps its slot with asset, flags and waiters, and only its description
    // is replaced. Slots sit behind unique_ptr and are never erased, so the raw Slot pointers held
    // by running loads survive a catalogue change. This loop also gives every catalogue entry a
    // slot, which Request and LoadNow rely on without a null check.
    auto& slot = _slots[e.guid];
    if (!slot) slot = std::make_unique<Slot>();
    slot->entry = e;
  }
  return true;
}

AssetStore::Slot* AssetStore::FindSlot(const CatalogEntry& entry) {
  auto it = _slots.find(entry.guid);
  return it == _slots.end() ? nullptr : it->second.get();
}

bool AssetStore::IsLoaded(const std::string& key) {
  const CatalogEntry* e = Catalog().FindByKey(key);
  Slot* slot = e ? FindSlot(*e) : nullptr;
  return slot && slot->asset;
}

size_t AssetStore::LoadedBytes() const {
  size_t bytes = 0;
  // One set serves the whole sum, so that what several assets share is added only the first time
  // it is met.
  std::unordered_set<const Asset*> counted;
  for (const auto& [guid, slot] : _slots)
    if (slot->asset) bytes += slot->asset->HeapBytesOnce(counted);
  return bytes;
}

size_t AssetStore::ReleaseUnused() {
  size_t released = 0;
  // A template lets go of its pictures as it goes: those may be free in turn, so again until nothing is.
  for (bool again = true; again;) {
    again = false;
    // A use count of 1 means the slot is the last holder. Say template A holds picture P, and P
    // comes first in the map: pass one skips P (count 2) and frees A, pass two frees P, pass three
    // finds nothing, and the result is 2. A report queued by Request holds a copy as well, so its
    // asset stays until it is delivered.
    for (auto& [guid, slot] : _slots)
      if (slot->asset && !slot->loading && !slot->building && slot->asset.use_count() == 1) {
        slot->asset.reset();
        ++released;
        again = true;
      }
  }
  return released;
}

void AssetStore::OnEndOfFrame() {
  const Scene* active = &Runtime::Get().ActiveScene();
  // The pointer is only compared, never followed, so it may outlive its scene. On the first frame
  // it is null, and the scene is recorded without a release.
  if (active == _activeScene) return;
  // The scene left has unloaded (its objects are gone), the new one holds what it uses.
  if (_activeScene) ReleaseUnused();
  _activeScene = active;
}

// ---- messages -----------------------------------------------------------------------------------

std::string AssetStore::Describe(const CatalogEntry& entry) {
  return "\"" + entry.address + "\" (file " + ContentRoot::Shown(entry.file) + ")";
}

void AssetStore::LogUnknown(const char* what, const std::string& key) {
  Log::Write("Asset ", what, " \"", key, "\" is not in the catalogue ", Catalog().Path());
}

void AssetStore::LogWrongType(const CatalogEntry& entry, const std::type_info& wanted) {
  int status = 0;
  // The demangled name is allocated with malloc and belongs to the caller, so it is copied into a
  // string before being freed. On failure the raw type name is shown, and freeing null does
  // nothing.
  char* name = abi::__cxa_demangle(wanted.name(), nullptr, nullptr, &status);
  std::string shown = status == 0 && name ? name : wanted.name();
  std::free(name);
  Log::Write("Asset ", Describe(entry), " is of type ", entry.type, ", not ", shown);
}

void AssetStore::Later(std::function<void()> work) { MainThread::Post(std::move(work)); }

// ---- loading ------------------------------------------------------------------------------------

std::string AssetStore::ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // Counted before the checks, so a missing file counts too. The counter is atomic because the
  // worker and LoadNow both come through here.
  ++_filesRead;
  std::error_code ec;
  // The error_code form reports trouble by returning false instead of throwing, and a directory is
  // turned down here as well.
  if (!std::filesystem::is_regular_file(path, ec)) return "no such file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "the file cannot be opened";
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return "the file cannot be read";
  // An empty text means success, and callers test for just that; a file of zero bytes also
  // succeeds and is left to the decoder to judge.
  return "";
}

void AssetStore::Request(const CatalogEntry& entry, Done done) {
  Slot* slot = FindSlot(entry);
  if (slot->asset) {
    // The callback owns a copy of the asset and of its entry, so neither a release nor a new
    // catalogue before the report can change what is delivered.
    Later([asset = slot->asset, e = slot->entry, done = std::move(done)] { done(asset, e); });
    return;
  }
  // Queued before the loading check, so a second request during a load only adds its callback: two
  // requests give one read and two reports.
  slot->waiters.push_back(std::move(done));
  if (slot->loading) return;
  slot->loading = true;
  const AssetTypeLoader* loader = AssetTypeLoaders::Find(entry.type);
  std::weak_ptr<int> alive = _alive;
  if (!loader) {
    Later([this, alive, slot] {
      if (alive.lock()) FinishLoad(*slot, nullptr, "no loader for " + slot->entry.type + " assets is built in");
    });
    return;
  }
  // The entry is copied because the catalogue it lives in may be replaced while the worker reads.
  // The loader's decode runs on the worker and gets only that copy and the bytes.
  _worker.Post([this, alive, slot, loader, e = entry, path = ContentRoot::Resolve(entry.file),
                job = MainThread::StartJob()] {
    std::vector<uint8_t> bytes;
    std::string error = ReadFile(path, bytes);
    std::shared_ptr<void> decoded;
    if (error.empty()) decoded = loader->decode(e, bytes, error);
    // A decoder may return nothing without giving a reason; this supplies one, since FinishLoad
    // takes an empty error to mean there is something to build.
    if (!decoded && error.empty()) error = "the file holds no " + e.type;
    job->Finish([this, alive, slot, decoded = std::move(decoded), error = std::move(error)]() mutable {
      if (alive.lock()) FinishLoad(*slot, std::move(decoded), std::move(error));
    });
  });
}

// Runs once or twice per load. The first pass may start a fetch and return with loading still set,
// so new requests keep joining; the second finds fetched set, skips that step and builds.
void AssetStore::FinishLoad(Slot& slot, std::shared_ptr<void> decoded, std::string error) {
  const AssetTypeLoader* named = AssetTypeLoaders::Find(slot.entry.type);
  if (!slot.asset && error.empty() && named && named->namesAssets && !slot.fetched) {
    // What the content names arrives first, so its build on this thread decodes nothing.
    slot.fetched = true;
    // A loader that sets namesAssets must therefore decode to a JSON document, as the cast checks
    // nothing. A null fetch means nothing needs loading, and the build follows at once.
    if (std::shared_ptr<Pending> fetch = Fetch(*std::static_pointer_cast<nlohmann::json>(decoded))) {
      std::weak_ptr<int> alive = _alive;
      fetch->OnCompleted([this, alive, &slot, decoded = std::move(decoded)]() mutable {
        if (alive.lock()) FinishLoad(slot, std::move(decoded), "");
      });
      return;
    }
  }
  // Cleared so that a later load, after a release or a failure, fetches again what the content
  // names.
  slot.fetched = false;
  slot.loading = false;
  // A synchronous load may have finished the same asset meanwhile: that one is kept.
  bool logged = false;
  if (!slot.asset && error.empty()) {
    slot.asset = Build(slot, std::move(decoded), error);
    const AssetTypeLoader* loader = AssetTypeLoaders::Find(slot.entry.type);
    // Only a failed build can have been logged by the loader; read and decode errors are still
    // logged below.
    logged = !slot.asset && loader && loader->buildLogsFailures;
  }
  if (!slot.asset && !logged) Log::Write("Asset ", Describe(slot.entry), " could not be loaded: ", error);
  // The list is moved out first because a callback may request this asset again, and after a
  // failure that starts a new load which adds to slot.waiters during the loop.
  std::vector<Done> waiters = std::move(slot.waiters);
  slot.waiters.clear();
  for (Done& done : waiters) done(slot.asset, slot.entry);
}

std::shared_ptr<Asset> AssetStore::Build(Slot& slot, std::shared_ptr<void> decoded, std::string& error) {
  const AssetTypeLoader* loader = AssetTypeLoaders::Find(slot.entry.type);
  std::shared_ptr<Asset> asset;
  // While this is set, LoadNow refuses the slot, so if A's build resolves B and B's build asks for
  // A, the chain ends with an error instead of endless recursion.
  slot.building = true;
  if (loader && loader->build) {
    asset = loader->build(slot.entry, std::move(decoded), error);
  } else {
    // Without a build step the decoded object is already the asset. The void pointer must hold an
    // Asset address, since this cast can neither check nor adjust it.
    asset = std::static_pointer_cast<Asset>(decoded);
  }
  slot.building = false;
  if (!asset) {
    if (error.empty()) error = "the file holds no " + slot.entry.type;
    return nullptr;
  }
  // Only the last extension goes: "ui/hero.walk.json" gives "hero.walk". A name set by the loader
  // is kept.
  if (asset->name.empty()) asset->name = std::filesystem::path(slot.entry.file).stem().string();
  asset->address = slot.entry.address;
  asset->guid = slot.entry.guid;
  return asset;
}

// ---- instances and scenes -----------------------------------------------------------------------

std::shared_ptr<InstantiateLoad> AssetStore::InstantiateAsync(const std::string& address, SceneObject* parent) {
  return StartInstance(address, false, {}, {}, parent);
}

std::shared_ptr<InstantiateLoad> AssetStore::InstantiateAsync(const std::string& address, Vec3 position, Quat rotation,
                                                              SceneObject* parent) {
  return StartInstance(address, true, position, rotation, parent);
}

std::shared_ptr<InstantiateLoad> AssetStore::StartInstance(const std::string& address, bool placed, Vec3 position,
                                                           Quat rotation, SceneObject* parent) {
  auto handle = std::make_shared<InstantiateLoad>(address);
  auto load = Load<ObjectTemplate>(address);
  // The load owns the callback below, so a strong capture of the load would make a cycle.
  std::weak_ptr<AssetLoad<ObjectTemplate>> weakLoad = load;
  Ref<SceneObject> parentRef(parent);
  load->OnCompleted([handle, weakLoad, parentRef, placed, position, rotation] {
    auto load = weakLoad.lock();
    std::shared_ptr<ObjectTemplate> prototype = load ? load->Result() : nullptr;
    if (!prototype) {
      handle->Finish(nullptr);  // the load has said why
      return;
    }
    // A parent that was given but has since been destroyed is set yet tests false; with no parent
    // given, the reference is not set and the copy goes to the scene's roots.
    if (parentRef.IsSet() && !parentRef) {
      Log::Write("Asset \"", handle->Address(), "\" was not instantiated: its parent was destroyed while it loaded");
      handle->Finish(nullptr);
      return;
    }
    SceneObject* instance = placed ? engine::Instantiate(*prototype, position, rotation, parentRef.Get())
                                   : engine::Instantiate(*prototype, parentRef.Get());
    handle->Finish(instance);
  });
  return handle;
}

std::shared_ptr<SceneAddressLoad> AssetStore::LoadSceneAsync(const std::string& address) {
  auto handle = std::make_shared<SceneAddressLoad>(address);
  const CatalogEntry* entry = Catalog().FindByAddress(address);
  if (!entry || entry->type != AssetCatalog::SCENE) {
    if (entry) {
      Log::Write("Asset ", Describe(*entry), " is of type ", entry->type, ", not a scene");
    } else {
      LogUnknown("address", address);
    }
    Later([handle] { handle->Finish(); });
    return handle;
  }
  // Finished handles are dropped here, on the next scene request, so the list does not grow with
  // each scene loaded.
  std::erase_if(_sceneLoads, [](const auto& l) { return l->IsDone(); });
  _sceneLoads.push_back(handle);
  handle->Follow(SceneManager::Get().LoadSceneFileAsync(entry->file, entry->address));
  // _sceneLoads keeps the handle alive if the caller drops it, so the callback can do with a weak
  // reference.
  std::weak_ptr<SceneAddressLoad> weak = handle;
  handle->Inner()->OnCompleted([weak] {
    if (auto h = weak.lock()) h->Finish();
  });
  return handle;
}

// ---- loading at once ----------------------------------------------------------------------------

std::shared_ptr<Asset> AssetStore::LoadNow(const std::string& key, std::string& error) {
  const CatalogEntry* entry = Catalog().FindByKey(key);
  if (!entry) {
    error = "not in the catalogue " + Catalog().Path();
    return nullptr;
  }
  Slot* slot = FindSlot(*entry);
  // Tested before the thread check, so a loaded asset is returned on whichever thread asks.
  if (slot->asset) return slot->asset;
  if (slot->building) {
    error = Describe(*entry) + " refers back to itself";
    return nullptr;
  }
  if (!MainThread::IsMainThread()) {
    error = "assets load at once only on the main thread";
    return nullptr;
  }
  const AssetTypeLoader* loader = AssetTypeLoaders::Find(entry->type);
  if (!loader) {
    error = "no loader for " + entry->type + " assets is built in";
    return nullptr;
  }
  // A load already on its way is not waited for: the file is read again here, and FinishLoad later
  // keeps this asset and hands it to the waiters.
  std::vector<uint8_t> bytes;
  std::string reason = ReadFile(ContentRoot::Resolve(entry->file), bytes);
  std::shared_ptr<void> decoded;
  if (reason.empty()) decoded = loader->decode(slot->entry, bytes, reason);
  if (decoded) slot->asset = Build(*slot, std::move(decoded), reason);
  if (!slot->asset) {
    error = "file " + ContentRoot::Shown(entry->file) + ": " + (reason.empty() ? "no " + entry->type : reason);
    return nullptr;
  }
  return slot->asset;
}

namespace {
// Done once every asset of a fetch has arrived or failed.
class Fetched final : public Pending {
 public:
  // The count must be above zero, or the first decrement would wrap around; Fetch returns early
  // when it has nothing to wait for.
  explicit Fetched(size_t count) : _left(count) {}
  void Arrive() {
    if (--_left == 0) Complete();
  }

 private:
  size_t _left;
};
}  // namespace

void AssetStore::CollectUnloaded(const nlohmann::json& content, std::vector<Slot*>& out, bool placed) {
  if (content.is_string()) {
    // Every text in the content is tried as a key, so ordinary words simply find no entry and end
    // here.
    const CatalogEntry* e = Catalog().FindByKey(content.get_ref<const std::string&>());
    if (!e) return;
    const bool contentFile =
        e->type == AssetCatalog::TEMPLATE || e->type == AssetCatalog::DATA || e->type == AssetCatalog::SCENE;
    if (contentFile && !placed) return;
    Slot* slot = FindSlot(*e);
    // One waiting for what it names itself (this content, or content naming this) is left to the build,
    // which finds the loop: waiting for it would never end.
    if (slot && !slot->asset && !slot->fetched && std::find(out.begin(), out.end(), slot) == out.end())
      out.push_back(slot);
  } else if (content.is_object() && content.size() == 1 && (content.contains("guid") || content.contains("address"))) {
    // The wrapper is peeled off with placed unchanged, so {"guid": ...} in an asset field is
    // treated like the bare text.
    CollectUnloaded(content.begin().value(), out, placed);
  } else if (content.is_object()) {
    // An object made from a template names it as "template", and an asset field of a component or a
    // data asset names what it holds: those are built with the content, whatever their type.
    auto type = content.find("type");
    auto fields = content.find("fields");
    const TypeInfo* info = type != content.end() && type->is_string() && fields != content.end()
                               ? TypeRegistry::Instance().Find(type->get_ref<const std::string&>())
                               : nullptr;
    for (auto it = content.begin(); it != content.end(); ++it) {
      if (info && it == fields && it->is_object()) {
        for (auto f = it->begin(); f != it->end(); ++f) {
          // For a known type, the field's own description decides: a template named in an asset
          // field is collected, while the same GUID in a plain text field is not. A field the type
          // does not have counts as plain.
          const FieldInfo* field = info->FindField(f.key());
          CollectUnloaded(f.value(), out, field && field->namesAssets);
        }
      } else {
        // placed starts afresh at each key, so it reaches only the value directly under "template"
        // and not the objects nested further down.
        CollectUnloaded(it.value(), out, it.key() == "template");
      }
    }
  } else if (content.is_array()) {
    for (const nlohmann::json& item : content) CollectUnloaded(item, out, placed);
  }
}

std::shared_ptr<Pending> AssetStore::Fetch(const nlohmann::json& content) {
  std::vector<Slot*> wanted;
  CollectUnloaded(content, wanted);
  if (wanted.empty()) return nullptr;
  auto fetched = std::make_shared<Fetched>(wanted.size());
  // Request never reports inside its own call, so the count cannot run out during this loop or
  // before the caller has attached its callback. Failed loads report too, so one bad asset does
  // not hold up the rest. Each callback shares ownership of the handle, which keeps it alive until
  // the last report.
  for (Slot* slot : wanted)
    Request(slot->entry, [fetched](const std::shared_ptr<Asset>&, const CatalogEntry&) { fetched->Arrive(); });
  return fetched;
}

std::shared_ptr<Asset> AssetStore::Resolve(const std::string& key, std::type_index, std::string& error) {
  // The reader checks the type against the field's own and reports with its place in the file.
  return LoadNow(key, error);
}

}  // namespace engine
