/*
 * Turns the catalogue's JSON text into checked entries with indexes by address, GUID and file.
 * Parse passes each item through ReadEntry, which normalises and validates it, then refuses
 * repeated addresses and GUIDs before storing it. Lookups normalise GUIDs and file paths the same
 * way, so differing spellings still meet. The pointers they return lead into the catalogue's own
 * list and become invalid when the catalogue is destroyed or assigned anew.
 */
#include "engine/assets/AssetCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/scene/JsonText.h"

namespace engine {

using nlohmann::json;

bool CatalogEntry::HasLabel(const std::string& label) const {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

const std::vector<std::string>& AssetCatalog::Types() {
  // ReadEntry refuses any type not listed here, so a new type constant has to be added to this
  // list before a catalogue can use it.
  static const std::vector<std::string> types = {TEMPLATE, SCENE,    SPRITE, TEXTURE,  AUDIO,
                                                 DATA,     MATERIAL, FONT,   ANIMATION};
  return types;
}

std::string AssetCatalog::NormalGuid(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Dashes are skipped wherever they stand; only the count of hex digits matters. The usual
    // 36-character form with four dashes leaves the required 32.
    if (c == '-') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out.size() == 32 ? out : "";
}

namespace {

std::string NormalFile(const std::string& file) {
  // Works on the text alone, without touching the disk: "sprites/./old/../hero.png" becomes
  // "sprites/hero.png".
  return std::filesystem::path(file).lexically_normal().generic_string();
}

bool ReadEntry(const json& item, CatalogEntry& e, std::string& problem) {
  if (!item.is_object()) {
    problem = "is not an object";
    return false;
  }
  for (const char* field : {"guid", "address", "type", "file"}) {
    // The presence test has to come first, because indexing a const JSON object with a missing key
    // is undefined.
    if (!item.contains(field) || !item[field].is_string() || item[field].get<std::string>().empty()) {
      problem = std::string("has no \"") + field + "\" text";
      return false;
    }
  }
  e.address = item["address"].get<std::string>();
  e.guid = AssetCatalog::NormalGuid(item["guid"].get<std::string>());
  if (e.guid.empty()) {
    problem = "has a GUID that is not 32 hex digits";
    return false;
  }
  e.type = item["type"].get<std::string>();
  const auto& types = AssetCatalog::Types();
  if (std::find(types.begin(), types.end(), e.type) == types.end()) {
    problem = "has the unknown type \"" + e.type + "\"";
    return false;
  }
  // Normalising comes before the folder test so that a climb hidden inside the path shows at its
  // front: "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and passes.
  e.file = NormalFile(item["file"].get<std::string>());
  // Every asset lives in the content folder; a catalogue cannot make the game read anything else.
  if (std::filesystem::path(e.file).is_absolute() || e.file == ".." || e.file.rfind("../", 0) == 0) {
    problem = "names the file \"" + e.file + "\" outside the content folder";
    return false;
  }
  if (item.contains("labels")) {
    const json& labels = item["labels"];
    // One label that is not text refuses the whole entry; a missing list simply leaves the entry
    // without labels.
    if (!labels.is_array() || !std::all_of(labels.begin(), labels.end(), [](const json& l) { return l.is_string(); })) {
      problem = "has labels that are not a list of texts";
      return false;
    }
    for (const json& l : labels) e.labels.push_back(l.get<std::string>());
  }
  if (item.contains("settings")) {
    if (!item["settings"].is_object()) {
      problem = "has settings that are not an object";
      return false;
    }
    e.settings = item["settings"];
  }
  return true;
}

}  // namespace

AssetCatalog AssetCatalog::Parse(const std::string& text, const std::string& shownPath,
                                 std::vector<std::string>& problems) {
  AssetCatalog catalog;
  catalog._path = shownPath;
  json doc;
  std::string parseError;
  if (!JsonText::Parse(text, doc, parseError)) {
    problems.push_back(shownPath + ": " + parseError);
    return catalog;
  }
  if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
    problems.push_back(shownPath + ": not a catalogue (an object with an \"assets\" list)");
    return catalog;
  }
  size_t index = 0;
  for (const json& item : doc["assets"]) {
    CatalogEntry e;
    std::string problem;
    // The number counts from 0 and includes refused items, so it is the item's position in the
    // file's list and not in Entries().
    std::string where = shownPath + ": asset " + std::to_string(index++);
    if (item.is_object() && item.contains("address") && item["address"].is_string())
      where += " \"" + item["address"].get<std::string>() + "\"";
    if (!ReadEntry(item, e, problem)) {
      problems.push_back(where + " " + problem);
      continue;
    }
    // Both duplicate tests come before anything is stored, so a refused item leaves no trace in
    // the indexes and the earlier asset keeps its keys.
    if (catalog._byAddress.count(e.address)) {
      problems.push_back(where + " uses an address that an earlier asset has");
      continue;
    }
    if (catalog._byGuid.count(e.guid)) {
      problems.push_back(where + " uses a GUID that an earlier asset has");
      continue;
    }
    // The indexes hold positions rather than pointers, since the list may move its entries as it
    // grows. The position is taken before the push, when the size equals the place the new entry
    // will get.
    size_t at = catalog._entries.size();
    catalog._byAddress[e.address] = at;
    catalog._byGuid[e.guid] = at;
    catalog._byFile.emplace(e.file, at);  // several assets may come from one file; the first answers
    catalog._entries.push_back(std::move(e));
  }
  return catalog;
}

const CatalogEntry* AssetCatalog::FindByAddress(const std::string& address) const {
  auto it = _byAddress.find(address);
  return it == _byAddress.end() ? nullptr : &_entries[it->second];
}

const CatalogEntry* AssetCatalog::FindByGuid(const std::string& guid) const {
  std::string normal = NormalGuid(guid);
  // Text that is not a GUID ends here, which lets FindByKey try any key as a GUID before falling
  // back to a file.
  if (normal.empty()) return nullptr;
  auto it = _byGuid.find(normal);
  return it == _byGuid.end() ? nullptr : &_entries[it->second];
}

const CatalogEntry* AssetCatalog::FindByFile(const std::string& file) const {
  auto it = _byFile.find(NormalFile(file));
  return it == _byFile.end() ? nullptr : &_entries[it->second];
}

const CatalogEntry* AssetCatalog::FindByKey(const std::string& key) const {
  // An address wins even if it looks like another asset's GUID.
  if (const CatalogEntry* e = FindByAddress(key)) return e;
  if (const CatalogEntry* e = FindByGuid(key)) return e;
  return FindByFile(key);
}

std::vector<const CatalogEntry*> AssetCatalog::WithLabel(const std::string& label) const {
  std::vector<const CatalogEntry*> out;
  for (const CatalogEntry& e : _entries)
    if (e.HasLabel(label)) out.push_back(&e);
  return out;
}

}  // namespace engine
