/*
 * Turns a content file into a checked JSON document: Read fetches the text, Parse checks syntax,
 * top-level object and kind in that order, and the first failure is reported through ctx.
 */
#include "engine/scene/ContentFile.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/LoadContext.h"

namespace engine {

using nlohmann::json;

bool ContentFile::Parse(const std::string& text, const char* expectedKind, json& doc, LoadContext& ctx) {
  std::string error;
  if (!JsonText::Parse(text, doc, error)) return ctx.Fail(error);
  if (!doc.is_object()) return ctx.Fail("expected a JSON object at the top");
  std::string kind = Kind(doc);
  // Null and "" both accept any kind. A file without one fails against "scene" with "got none".
  if (expectedKind && *expectedKind && kind != expectedKind)
    return ctx.Fail(std::string("expected \"kind\": \"") + expectedKind + "\", got " +
                    (kind.empty() ? std::string("none") : "\"" + kind + "\""));
  return true;
}

bool ContentFile::Read(const std::string& path, const char* expectedKind, json& doc, LoadContext& ctx) {
  std::string text, error;
  if (!ContentRoot::ReadText(path, text, error)) return ctx.Fail("cannot read the file (" + error + ")");
  return Parse(text, expectedKind, doc, ctx);
}

// A "kind" that is not a string counts as none, so callers get "" rather than an exception.
std::string ContentFile::Kind(const json& doc) {
  auto it = doc.find("kind");
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace engine
