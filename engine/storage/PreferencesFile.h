// The text of the preferences file: a JSON object of values by key, read back exactly as it was
// written, values of types the store does not use included.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class PreferencesFile {
 public:
  // Reads the text into values (an object). On failure returns false with the reason.
  static bool Parse(std::string_view text, nlohmann::json& values, std::string& error);
  // The text that Parse reads back into the same values. Text that is not valid UTF-8 is written with
  // replacement characters rather than failing the save.
  static std::string Text(const nlohmann::json& values);
  // What a value is, in words, for log lines ("a whole number", "a list").
  static const char* Describe(const nlohmann::json& value);
};

}  // namespace engine
