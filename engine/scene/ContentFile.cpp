#include "engine/scene/ContentFile.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"

namespace engine {

using nlohmann::json;

bool ContentFile::Parse(const std::string& text, const char* expectedKind, json& doc, LoadContext& ctx) {
  try {
    doc = json::parse(text, nullptr, true, true);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..." without the tag.
    std::string what = e.what();
    size_t tagEnd = what.find("] ");
    if (tagEnd != std::string::npos) what = what.substr(tagEnd + 2);
    size_t lastRead = what.find("; last read");
    if (lastRead != std::string::npos) what = what.substr(0, lastRead);
    return ctx.Fail(what);
  }
  if (!doc.is_object()) return ctx.Fail("expected a JSON object at the top");
  std::string kind = Kind(doc);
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

std::string ContentFile::Kind(const json& doc) {
  auto it = doc.find("kind");
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace engine
