// An XML document read from text or a file, with path-style (XPath) selection. pugixml is the
// document model; nodes and attributes are pugixml's. Malformed input gives an invalid, empty document
// with an error text, never an exception.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace engine {

class XmlDocument {
 public:
  XmlDocument();  // empty and invalid
  static XmlDocument Parse(std::string_view text);
  static XmlDocument Load(const std::string& path);

  bool IsValid() const { return _valid; }
  explicit operator bool() const { return _valid; }
  const std::string& Error() const { return _error; }

  // Nodes matching an XPath expression evaluated at the document ("LOAD/Img"), in document order.
  // A malformed expression selects nothing and is logged.
  pugi::xpath_node_set Select(const std::string& xpath) const;
  // The first matching node, or an empty node.
  pugi::xml_node SelectNode(const std::string& xpath) const;
  pugi::xml_node Root() const { return _doc->document_element(); }
  const pugi::xml_document& Document() const { return *_doc; }

  // Attribute readers that tell a missing or malformed value from a real one (pugixml's own as_int
  // reads both as 0). Numbers are read in the C locale; surrounding blanks are allowed.
  static std::optional<std::string> Attribute(const pugi::xml_node& node, const char* name);
  static std::optional<int32_t> IntAttribute(const pugi::xml_node& node, const char* name);
  static std::optional<double> NumberAttribute(const pugi::xml_node& node, const char* name);

 private:
  std::unique_ptr<pugi::xml_document> _doc;
  bool _valid = false;
  std::string _error;
};

}  // namespace engine
