/*
 * Reads the scene list from JSON and looks scenes up by name or index. Loading checks the whole
 * list before any of it is stored, so lookups see either a complete list or an empty one. Lookups
 * scan the entries and return pointers into them, which loading, adding or clearing can
 * invalidate.
 */
#include "engine/scene/BuildList.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"

namespace engine {

using nlohmann::json;

namespace {

bool ReadEntries(const json& doc, LoadContext& ctx, std::vector<BuildList::Entry>& out) {
  auto scenes = doc.find("scenes");
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array())
    return ctx.Fail("expected {\"scenes\": [...]}");
  for (size_t i = 0; i < scenes->size(); ++i) {
    LoadContext::FieldScope scope(ctx, "scenes[" + std::to_string(i) + "]");
    const json& s = (*scenes)[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      return ctx.Fail("expected {\"name\": ..., \"file\": ...}");
    // The position is the default index, so the third entry gets 2 unless it names its own.
    BuildList::Entry e{s["name"].get<std::string>(), static_cast<int>(i), s["file"].get<std::string>()};
    if (s.contains("index")) {
      if (!s["index"].is_number_integer() || s["index"].get<int>() < 0) return ctx.Fail("expected an index from 0");
      e.index = s["index"].get<int>();
    }
    // Defaults count too: if the first entry claims index 1 and the second names none, the second
    // also gets 1 and the load fails.
    for (const auto& other : out) {
      if (other.name == e.name) return ctx.Fail("the scene \"" + e.name + "\" is listed twice");
      if (other.index == e.index) return ctx.Fail("the index " + std::to_string(e.index) + " is used twice");
    }
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool BuildList::Load(const std::string& path) {
  std::string error;
  return Load(path, error);
}

bool BuildList::Load(const std::string& path, std::string& error) {
  _entries.clear();
  LoadContext ctx(ContentRoot::Shown(path));
  json doc;
  std::vector<Entry> entries;
  // The empty kind means the list needs no "kind" field.
  if (!ContentFile::Read(path, "", doc, ctx) || !ReadEntries(doc, ctx, entries)) {
    error = ctx.Error();
    Log::Line(error);
    return false;
  }
  _entries = std::move(entries);
  return true;
}

const BuildList::Entry* BuildList::Find(const std::string& name) const {
  for (const Entry& e : _entries)
    if (e.name == name) return &e;
  return nullptr;
}

const BuildList::Entry* BuildList::Find(int index) const {
  for (const Entry& e : _entries)
    if (e.index == index) return &e;
  return nullptr;
}

// Goes by index, not by place in the list; nullptr when the list is empty. On equal indices,
// possible through Add, the earlier entry wins.
const BuildList::Entry* BuildList::First() const {
  const Entry* first = nullptr;
  for (const Entry& e : _entries)
    if (!first || e.index < first->index) first = &e;
  return first;
}

}  // namespace engine
