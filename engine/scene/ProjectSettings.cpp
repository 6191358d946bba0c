/*
 * Reads the project settings file into two places: the layer names go into the shared Layers table
 * and the ignored collision pairs into a static list behind Pairs(). Load first puts both back to
 * their starting state, so it can be called again and nothing from an earlier file survives.
 * Layers are read before physics because the pairs are checked against the layer names. A failure
 * at any point leaves the built-in layers and an empty pair list.
 */
#include "engine/scene/ProjectSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/LoadContext.h"

namespace engine {

using nlohmann::json;

namespace {

// Writes each name into Layers as it goes, so a failure halfway leaves some names set; Load undoes
// them.
bool ReadLayers(const json& layers, LoadContext& ctx) {
  LoadContext::FieldScope scope(ctx, "layers");
  if (!layers.is_object()) return ctx.Fail("expected {\"8\": \"Name\", ...}");
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    int index = -1;
    try {
      size_t used = 0;
      index = std::stoi(it.key(), &used);
      // stoi stops at the first character that is not a digit: "8x" gives 8 with used = 1, but the
      // key has 2 characters, so it is refused.
      if (used != it.key().size()) index = -1;
    } catch (const std::exception&) {
      index = -1;
    }
    if (index < 0 || index >= Layers::COUNT) return ctx.Fail("\"" + it.key() + "\" is not a layer number from 0 to 31");
    if (!it.value().is_string() || it.value().get<std::string>().empty())
      return ctx.Fail("expected a name for layer " + it.key());
    std::string name = it.value().get<std::string>();
    if (!Layers::LayerToName(index).empty()) return ctx.Fail("layer " + it.key() + " is built in");
    // SetName runs inside this loop, so the look-up sees names given earlier in the same file as
    // well as the built-in ones.
    if (Layers::NameToLayer(name) >= 0) return ctx.Fail("the layer name \"" + name + "\" is used twice");
    Layers::SetName(index, name);
  }
  return true;
}

bool ReadPhysics(const json& physics, LoadContext& ctx, std::vector<std::pair<std::string, std::string>>& pairs) {
  LoadContext::FieldScope scope(ctx, "physics");
  if (!physics.is_object()) return ctx.Fail("expected {\"ignoredCollisions\": [...]}");
  for (auto it = physics.begin(); it != physics.end(); ++it)
    if (it.key() != "ignoredCollisions") return ctx.Fail("unknown key \"" + it.key() + "\"");
  auto list = physics.find("ignoredCollisions");
  // The list is optional; a physics object without it ignores no collisions.
  if (list == physics.end()) return true;
  if (!list->is_array()) return ctx.Fail("expected a list of layer pairs");
  for (size_t i = 0; i < list->size(); ++i) {
    LoadContext::FieldScope item(ctx, "ignoredCollisions[" + std::to_string(i) + "]");
    const json& p = (*list)[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
      return ctx.Fail("expected two layer names");
    // Both names are checked before the pair is stored, so a stored pair names two known layers.
    for (const json& name : p)
      if (Layers::NameToLayer(name.get<std::string>()) < 0) return ctx.Fail("no layer named " + JsonText::Quote(name));
    pairs.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
  }
  return true;
}

}  // namespace

// A function-local static is built on first use, so it does not depend on the order in which
// source files are initialised.
std::vector<std::pair<std::string, std::string>>& ProjectSettings::Pairs() {
  static std::vector<std::pair<std::string, std::string>> pairs;
  return pairs;
}

const std::vector<std::pair<std::string, std::string>>& ProjectSettings::IgnoredCollisions() { return Pairs(); }

bool ProjectSettings::Load(const std::string& path) {
  std::string error;
  if (Load(path, error)) return true;
  Log::Line(error);
  return false;
}

bool ProjectSettings::Load(const std::string& path, std::string& error) {
  Layers::ResetToBuiltIn();
  Pairs().clear();
  LoadContext ctx(ContentRoot::Shown(path));
  json doc;
  std::vector<std::pair<std::string, std::string>> pairs;
  bool ok = ContentFile::Read(path, "", doc, ctx);
  for (auto it = ok ? doc.begin() : json::iterator(); ok && it != doc.end(); ++it) {
    if (it.key() == "layers") {
      ok = ReadLayers(it.value(), ctx);
    } else if (it.key() != "physics" && it.key() != "plugin") {  // "plugin": the game's own settings
      ok = ctx.Fail("unknown key \"" + it.key() + "\"");
    }
  }
  // Pairs name layers, so they are read once every layer has its name.
  if (ok && doc.contains("physics")) ok = ReadPhysics(doc["physics"], ctx, pairs);
  // Pairs() was cleared at the start and the new pairs are still in the local list, so only the
  // layers need undoing.
  if (!ok) {
    error = ctx.Error();
    Layers::ResetToBuiltIn();
    return false;
  }
  Pairs() = std::move(pairs);
  return true;
}

}  // namespace engine
