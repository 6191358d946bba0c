/*
 * Turns a feed node into an entry only when all five attributes can be read, so a caller gets a
 * complete entry or none, and can print an entry as one line of text.
 */
#include "game/plugin/moreapps/XmlContent.h"

#include <sstream>

#include "engine/net/XmlDocument.h"

namespace game::VorliPlugin {

std::optional<XmlContent> XmlContent::FromNode(const pugi::xml_node& node, std::string* error) {
  using engine::XmlDocument;
  auto priority = XmlDocument::IntAttribute(node, "priority");
  auto scale = XmlDocument::NumberAttribute(node, "scale");
  auto align = XmlDocument::Attribute(node, "Align");
  auto image = XmlDocument::Attribute(node, "Imagelink");
  auto click = XmlDocument::Attribute(node, "ImageClicklink");
  // The first failure in this order is the one reported: if both "scale" and "Align" are bad, the
  // message names "scale". Once bad is null, each optional holds a value and can be dereferenced
  // below.
  const char* bad = !priority ? "priority"
                    : !scale  ? "scale"
                    : !align  ? "Align"
                    : !image  ? "Imagelink"
                    : !click  ? "ImageClicklink"
                              : nullptr;
  if (bad) {
    if (error) *error = std::string("its \"") + bad + "\" is missing or not a number";
    return std::nullopt;
  }
  return XmlContent{*priority, static_cast<float>(*scale), *align, *image, *click};
}

std::string XmlContent::ToString() const {
  std::ostringstream s;
  s << "priority = " << priority << " scale = " << scale << " align = " << align << " button = " << buttonDownloadLink
    << " click = " << buttonClickLink;
  return s.str();
}

}  // namespace game::VorliPlugin
