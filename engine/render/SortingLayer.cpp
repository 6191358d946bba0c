#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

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
  if (std::find(names.begin(), names.end(), DEFAULT) == names.end()) names.insert(names.begin(), DEFAULT);
  LayerState& s = State();
  s.names = std::move(names);
  s.reported.clear();
  ++s.version;
}

void SortingLayer::ResetToDefault() { Define({DEFAULT}); }

const std::vector<std::string>& SortingLayer::Layers() { return State().names; }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  LayerState& s = State();
  for (size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == name) return static_cast<int>(i);
  if (s.reported.insert(name).second) Log::Write("Sorting layer '", name, "' is not defined; drawing it as Default");
  return GetLayerValueFromName(DEFAULT);
}

uint64_t SortingLayer::Version() { return State().version; }

}  // namespace engine
