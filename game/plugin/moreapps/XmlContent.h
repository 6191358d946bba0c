// One thumbnail entry of the more-apps feed (a "LOAD/Img" node).
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace game::VorliPlugin {

struct XmlContent {
  int32_t priority = 0;
  float scale = 0;
  std::string align;
  std::string buttonDownloadLink;
  std::string buttonClickLink;

  // The entry of a node; none (with *error set) when an attribute is missing or a number unreadable.
  static std::optional<XmlContent> FromNode(const pugi::xml_node& node, std::string* error);
  // "priority = 3 scale = 0.2 align = topleft button = ... click = ...", for logs.
  std::string ToString() const;
};

}  // namespace game::VorliPlugin
