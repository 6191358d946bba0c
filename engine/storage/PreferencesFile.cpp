/*
 * Converts between the text of the preferences store and its JSON values. Parse accepts nothing
 * but an object at the top level, Text writes the values back out, and Describe words a value's
 * kind for log lines.
 */
#include "engine/storage/PreferencesFile.h"

#include <nlohmann/json.hpp>

#include "engine/scene/JsonText.h"

namespace engine {

using nlohmann::json;

bool PreferencesFile::Parse(std::string_view text, json& values, std::string& error) {
  json parsed;
  if (!JsonText::Parse(text, parsed, error, false)) return false;
  if (!parsed.is_object()) {
    error = "not a JSON object of values";
    return false;
  }
  // Assigned only after both checks, so a failed parse leaves the caller's values untouched.
  values = std::move(parsed);
  return true;
}

std::string PreferencesFile::Text(const json& values) {
  // The strict default handler would throw on invalid UTF-8.
  return values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

const char* PreferencesFile::Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::number_float: return "a decimal number";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "a truth value";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "a group of values";
    case json::value_t::null: return "nothing (null)";
    default: return "a value of an unknown kind";
  }
}

}  // namespace engine
