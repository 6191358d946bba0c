// Reading and parsing content files (JSON; comments allowed). Each file names its kind: "scene",
// "template" or "data". Parsing touches nothing but its arguments, so it may run on a worker thread.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;

class ContentFile {
 public:
  static constexpr const char* SCENE = "scene";
  static constexpr const char* TEMPLATE = "template";
  static constexpr const char* DATA = "data";

  // Parses text into doc and checks its "kind" (any kind when expectedKind is empty). On failure
  // returns false with the reason in ctx.
  static bool Parse(const std::string& text, const char* expectedKind, nlohmann::json& doc, LoadContext& ctx);
  // Reads the file (a path under the content root, or absolute) and parses it.
  static bool Read(const std::string& path, const char* expectedKind, nlohmann::json& doc, LoadContext& ctx);
  // The kind a parsed document names, empty when it names none.
  static std::string Kind(const nlohmann::json& doc);
};

}  // namespace engine
