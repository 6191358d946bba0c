// One icon of the more-apps bottom strip (a "LOAD/Icon/Bottom" node): its picture and the store link
// opened on tap, with the strip's referral texts.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>

namespace game::VorliPlugin {

struct XmlContentBottom {
  static inline const std::string REFERRER_SOURCE = "&referrer=utm_source%3D";
  static inline const std::string REFERRER_MEDIUM = "%26utm_medium%3Dicon_style";

  std::string buttonDownloadLink;
  std::string buttonClickLink;

  // The entry of a node; none when either attribute is missing.
  static std::optional<XmlContentBottom> FromNode(const pugi::xml_node& node);
  // The cache file name: what follows the picture address's last "/".
  std::string FileName() const;
  std::string ToString() const { return "button = " + buttonDownloadLink + " click = " + buttonClickLink; }
};

}  // namespace game::VorliPlugin
