/*
 * Builds a strip icon from a node that has both its links, adding the referral texts to the tap
 * link, and derives the picture's file name.
 */
#include "game/plugin/moreapps/XmlContentBottom.h"

#include "engine/net/XmlDocument.h"

namespace game::VorliPlugin {

std::optional<XmlContentBottom> XmlContentBottom::FromNode(const pugi::xml_node& node) {
  auto image = engine::XmlDocument::Attribute(node, "Imagelink");
  auto click = engine::XmlDocument::Attribute(node, "ImageClicklink");
  if (!image || !click) return std::nullopt;
  return XmlContentBottom{*image, *click + REFERRER_SOURCE + REFERRER_MEDIUM};
}

std::string XmlContentBottom::FileName() const {
  size_t slash = buttonDownloadLink.rfind('/');
  // "icons/car.png" gives "car.png"; an address without a slash is returned whole.
  return slash == std::string::npos ? buttonDownloadLink : buttonDownloadLink.substr(slash + 1);
}

}  // namespace game::VorliPlugin
