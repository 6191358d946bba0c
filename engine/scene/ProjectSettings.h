// Project-wide settings read at start-up from "project.json" under the content root: the names of the
// user layers and the pairs of layers whose objects do not collide.
//   {"layers": {"8": "Car", "9": "ROAD"}, "physics": {"ignoredCollisions": [["Car", "UI"]]}}
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class ProjectSettings {
 public:
  static constexpr const char* FILE = "project.json";

  // Names the user layers (the built-in ones keep their names). On failure logs one line and leaves the
  // built-in layers and no ignored pairs.
  static bool Load(const std::string& path = FILE);
  // The same, with the failure's line handed back in error instead of logged.
  static bool Load(const std::string& path, std::string& error);
  // Pairs of layer names whose colliders do not meet (for the physics layer matrix).
  static const std::vector<std::pair<std::string, std::string>>& IgnoredCollisions();

 private:
  static std::vector<std::pair<std::string, std::string>>& Pairs();
};

}  // namespace engine
