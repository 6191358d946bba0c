/*
 * Wraps pugixml so that bad input turns into empty results rather than exceptions or false zeros.
 * Parse and Load fill a document or leave it empty with an error text, Select and SelectNode query
 * it, and the static attribute readers turn a node's text into optional values, numbers through
 * one strict parser.
 */
#include "engine/net/XmlDocument.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole text must be one number: " +12 " is trimmed, loses its plus sign, which from_chars
// would not take, and gives 12, while "12px" stops before the end and gives nullopt, as do empty
// text and a value too large for T.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

XmlDocument::XmlDocument() : _doc(std::make_unique<pugi::xml_document>()) {}

XmlDocument XmlDocument::Parse(std::string_view text) {
  XmlDocument d;
  pugi::xml_parse_result r = d._doc->load_buffer(text.data(), text.size());
  d._valid = static_cast<bool>(r);
  if (!d._valid) {
    d._error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    d._doc->reset();  // pugixml keeps what it read before the fault; a broken document selects nothing
  }
  return d;
}

XmlDocument XmlDocument::Load(const std::string& path) {
  XmlDocument d;
  pugi::xml_parse_result r = d._doc->load_file(path.c_str());
  d._valid = static_cast<bool>(r);
  if (!d._valid) {
    d._error = path + ": " + r.description() + " at offset " + std::to_string(r.offset);
    d._doc->reset();
  }
  return d;
}

pugi::xpath_node_set XmlDocument::Select(const std::string& xpath) const {
  try {
    return _doc->select_nodes(xpath.c_str());
  } catch (const pugi::xpath_exception& e) {
    Log::Write("XPath \"", xpath, "\": ", e.what());
    return {};
  }
}

pugi::xml_node XmlDocument::SelectNode(const std::string& xpath) const {
  pugi::xpath_node_set set = Select(xpath);
  // An expression that matches an attribute also gives an empty node, as node() is set only for
  // node matches.
  return set.empty() ? pugi::xml_node() : set.first().node();
}

std::optional<std::string> XmlDocument::Attribute(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return std::string(a.value());
}

std::optional<int32_t> XmlDocument::IntAttribute(const pugi::xml_node& node, const char* name) {
  auto text = Attribute(node, name);
  return text ? ParseNumber<int32_t>(*text) : std::nullopt;
}

std::optional<double> XmlDocument::NumberAttribute(const pugi::xml_node& node, const char* name) {
  auto text = Attribute(node, name);
  if (!text) return std::nullopt;
  auto v = ParseNumber<double>(*text);
  // Text such as "inf" or "nan" can parse as a double, so it is turned away here.
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace engine
