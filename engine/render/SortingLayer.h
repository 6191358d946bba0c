// The project's sorting layers, from back to front. Renderers and sorting groups name one; a layer
// further front draws over every renderer of the layers behind it, whatever their sorting order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  static constexpr const char* DEFAULT = "Default";

  // Sets the layers, back to front. "Default" is put at the back when the list does not name it.
  static void Define(std::vector<std::string> names);
  // Reads "sortingLayers" (names, back to front) from the project file ({"sortingLayers": ["Back",
  // "Default", "Front"], ...}). A file without the key keeps the default layer; an unreadable one logs
  // a line and returns false.
  static bool LoadProjectFile(const std::string& path);
  static void ResetToDefault();
  static const std::vector<std::string>& Layers();
  // The layer's place from the back; an unknown name counts as "Default" (with one log line per name).
  static int GetLayerValueFromName(const std::string& name);
  // Changes whenever the layers are redefined.
  static uint64_t Version();
};

}  // namespace engine
