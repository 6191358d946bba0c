/*
 * Tracks the place being read as an object path plus a stack of field parts, and builds the first
 * failure's message from them. Ids are declared while objects are built, and references are queued
 * as fixups, so one may name an object declared later. Finish runs after reading: it resolves the
 * fixups, each at its recorded place, and then applies the deferred setters.
 */
#include "engine/scene/LoadContext.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

static constexpr const char* ERROR_PREFIX = "Content error in ";

LoadContext::LoadContext(std::string file) : _file(std::move(file)) {}
LoadContext::~LoadContext() = default;

std::string LoadContext::FieldPath() const {
  std::string out;
  for (const std::string& part : _fieldPath) {
    // Index parts attach without a dot: "Car", "wheels", "[2]", "size" become
    // "Car.wheels[2].size".
    if (!out.empty() && part.front() != '[') out += '.';
    out += part;
  }
  return out;
}

LoadContext::FieldScope::FieldScope(LoadContext& ctx, std::string part) : _ctx(ctx) {
  _ctx._fieldPath.push_back(std::move(part));
}
LoadContext::FieldScope::FieldScope(LoadContext& ctx, size_t index) : _ctx(ctx) {
  _ctx._fieldPath.push_back("[" + std::to_string(index) + "]");
}
// Removes whichever part is last, so scopes must end in the reverse order of their opening.
LoadContext::FieldScope::~FieldScope() { _ctx._fieldPath.pop_back(); }

namespace {
// A content error is one line of a message; a huge quoted value is cut.
constexpr size_t MAX_ERROR_BYTES = 1000;
}  // namespace

bool LoadContext::Fail(const std::string& message) {
  if (!_error.empty()) return false;
  _error = ERROR_PREFIX + _file;
  if (!_objectPath.empty()) _error += ", object \"" + _objectPath + "\"";
  std::string field = FieldPath();
  if (!field.empty()) _error += ", field \"" + field + "\"";
  _error += ": " + message;
  // Names and values quoted from the file: a control byte in them cannot garble the message.
  _error = Log::Outside(_error, MAX_ERROR_BYTES);
  return false;
}

std::string LoadContext::Detail() const {
  // Searching at position 0 only makes this a prefix test: "Content error in a.json: bad" gives
  // "a.json: bad".
  return _error.rfind(ERROR_PREFIX, 0) == 0 ? _error.substr(std::char_traits<char>::length(ERROR_PREFIX)) : _error;
}

bool LoadContext::DeclareId(int64_t id, Object& target) {
  if (_ids.count(id)) return Fail("local id " + std::to_string(id) + " is used twice");
  // Stores the object's id instead of a pointer, so FindId looks the object up afresh on each
  // call.
  _ids[id] = target.Id();
  return true;
}

Object* LoadContext::FindId(int64_t id) const {
  auto it = _ids.find(id);
  return it == _ids.end() ? nullptr : Object::Find(it->second);
}

void LoadContext::AddFixup(std::function<bool(LoadContext&)> fixup) {
  _fixups.push_back({_objectPath, _fieldPath, std::move(fixup)});
}

void LoadContext::AddDeferred(std::function<void()> apply) { _deferred.push_back(std::move(apply)); }

bool LoadContext::Finish() {
  if (Failed()) return false;
  std::string objectPath = _objectPath;
  auto fieldPath = _fieldPath;
  for (Fixup& f : _fixups) {
    // Fail reads the current place, so a failing fixup is reported at the field that queued it,
    // not where reading ended.
    _objectPath = f.objectPath;
    _fieldPath = f.fieldPath;
    if (!f.fn(*this)) {
      // A fixup may return false without giving a reason; this ensures the load still carries an
      // error.
      if (!Failed()) Fail("reference could not be resolved");
      return false;
    }
  }
  _fixups.clear();
  _objectPath = std::move(objectPath);
  _fieldPath = std::move(fieldPath);
  // A setter that calls AddDeferred appends to the emptied member, leaving the loop's list
  // unchanged.
  auto deferred = std::move(_deferred);
  _deferred.clear();
  for (auto& apply : deferred) apply();
  return true;
}

std::shared_ptr<Asset> LoadContext::CachedAsset(const std::string& key) const {
  auto it = _assets.find(key);
  return it == _assets.end() ? nullptr : it->second;
}

void LoadContext::CacheAsset(const std::string& key, std::shared_ptr<Asset> asset) {
  _assets[key] = std::move(asset);
}

}  // namespace engine
