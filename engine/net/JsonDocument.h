// Reading JSON text into nlohmann::json, the engine's JSON value model. Malformed input is an error
// value with a message, never an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonDocument {
 public:
  // The value, or none with *error set (logged when error is null).
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<nlohmann::json> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
