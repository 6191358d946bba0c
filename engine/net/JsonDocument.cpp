/*
 * Turns the JSON library's exceptions into an empty optional plus a message, which goes to the
 * caller's string or, without one, to the log.
 */
#include "engine/net/JsonDocument.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::nullopt_t Fail(std::string* error, std::string message) {
  if (error) {
    *error = std::move(message);
  } else {
    Log::Write("JSON: ", message);
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string* error) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return Fail(error, e.what());
  }
}

std::optional<nlohmann::json> JsonDocument::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  std::string err;
  // The local err keeps Parse from logging by itself, so a bad file is reported once, with its
  // path in front.
  auto value = Parse(s.str(), &err);
  if (!value) return Fail(error, path + ": " + err);
  return value;
}

}  // namespace engine
