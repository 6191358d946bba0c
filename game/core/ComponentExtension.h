// Names for diagnostics, and safe map access.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

namespace game {

class ComponentExtension {
 public:
  // The scene object's ancestors from the top down, then its own name, joined by ".".
  static std::string GetAnalyticsName(const engine::Component& component);
};

class DictionaryExtension {
 public:
  template <class Map, class K, class V>
  static void AddSafe(Map& map, const K& key, const V& value) {
    map[key] = value;
  }
  template <class Map, class K, class V>
  static typename Map::mapped_type GetSafe(const Map& map, const K& key, const V& fallback) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type(fallback) : it->second;
  }
};

}  // namespace game
