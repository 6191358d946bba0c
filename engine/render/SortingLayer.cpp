/*
 * Keeps one ordered list of layer names for the whole program, where a name's index is its depth.
 * Loading a project file checks the whole list first and replaces the current one only if it
 * passes. Each replacement raises a version number, by which callers can tell that indices they
 * hold may be stale.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/JsonText.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

struct LayerState {
  std::vector<std::string> names{SortingLayer::DEFAULT};
  std::set<std::string> reported;
  uint64_t version = 1;
};
LayerState& State() {
  static LayerState s;
  return s;
}

}  // namespace

void SortingLayer::Define(std::vector<std::string> names) {
  // Unknown names fall back to DEFAULT, so the list must hold it: {"Back", "Front"} becomes
  // {"Default", "Back", "Front"}.
  if (std::find(names.begin(), names.end(), DEFAULT) == names.end()) names.insert(names.begin(), DEFAULT);
  LayerState& s = State();
  s.names = std::move(names);
  // A new list may lack other names than the old one, so each missing name may be logged once
  // more.
  s.reported.clear();
  ++s.version;
}

bool SortingLayer::LoadProjectFile(const std::string& path) {
  std::optional<std::string> text = PersistentData::ReadAllText(path);
  nlohmann::json j;
  std::string error;
  if (!text || !JsonText::Parse(*text, j, error) || !j.is_object()) {
    Log::Write("Sorting layers: project file '", path, "' cannot be read", error.empty() ? "" : ": ", error);
    return false;
  }
  std::vector<std::string> names;
  if (j.contains("sortingLayers")) {
    const nlohmann::json& list = j["sortingLayers"];
    bool ok = list.is_array();
    for (size_t i = 0; ok && i < list.size(); ++i) {
      ok = list[i].is_string();
      if (ok) names.push_back(list[i].get<std::string>());
    }
    if (!ok) {
      Log::Write("Sorting layers: \"sortingLayers\" in '", path, "' must be a list of names");
      return false;
    }
  }
  // Without the key, names is still empty here, and Define turns it into the default layer alone.
  Define(std::move(names));
  return true;
}

void SortingLayer::ResetToDefault() { Define({DEFAULT}); }

const std::vector<std::string>& SortingLayer::Layers() { return State().names; }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  LayerState& s = State();
  for (size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == name) return static_cast<int>(i);
  if (s.reported.insert(name).second) Log::Write("Sorting layer '", name, "' is not defined; drawing it as Default");
  // Recurses once at most, since the list holds DEFAULT.
  return GetLayerValueFromName(DEFAULT);
}

uint64_t SortingLayer::Version() { return State().version; }

}  // namespace engine
