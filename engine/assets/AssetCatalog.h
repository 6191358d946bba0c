// The list of addressable assets (content/catalog.json): for each its GUID, address, labels, type and
// file, with optional import settings. Looked up by address, GUID, file or label.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct CatalogEntry {
  std::string guid;     // 32 lower-case hex digits (the file may write them with dashes and in capitals)
  std::string address;  // unique text key
  std::string type;     // one of AssetCatalog::Types()
  std::string file;     // relative to the content root
  std::vector<std::string> labels;
  nlohmann::json settings;  // import settings of the type (a sprite's pivot, a font's size), or null
  bool HasLabel(const std::string& label) const;
};

class AssetCatalog {
 public:
  static const std::vector<std::string>& Types();
  static constexpr const char* TEMPLATE = "template";
  static constexpr const char* SCENE = "scene";
  static constexpr const char* SPRITE = "sprite";
  static constexpr const char* TEXTURE = "texture";
  static constexpr const char* AUDIO = "audio";
  static constexpr const char* DATA = "data";
  static constexpr const char* MATERIAL = "material";
  static constexpr const char* FONT = "font";
  static constexpr const char* ANIMATION = "animation";

  // Reads the catalogue's JSON text. Every unusable entry (missing fields, unknown type, a GUID or
  // address used twice) is left out with a message in problems; the rest stay usable.
  static AssetCatalog Parse(const std::string& text, const std::string& shownPath, std::vector<std::string>& problems);

  const std::string& Path() const { return _path; }
  const std::vector<CatalogEntry>& Entries() const { return _entries; }
  const CatalogEntry* FindByAddress(const std::string& address) const;
  // Case does not matter, nor do dashes.
  const CatalogEntry* FindByGuid(const std::string& guid) const;
  const CatalogEntry* FindByFile(const std::string& file) const;
  // An address, then a GUID, then a file.
  const CatalogEntry* FindByKey(const std::string& key) const;
  // In catalogue order.
  std::vector<const CatalogEntry*> WithLabel(const std::string& label) const;

  // The GUID as the catalogue keeps it: lower case without dashes; empty if it is not a GUID.
  static std::string NormalGuid(const std::string& text);

 private:
  std::string _path;
  std::vector<CatalogEntry> _entries;
  std::map<std::string, size_t> _byAddress, _byGuid, _byFile;
};

}  // namespace engine
