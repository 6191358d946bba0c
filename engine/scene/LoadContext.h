// Where a content value is being read: the file, the object path and field path (for the one error line
// a failed load writes), the file's local ids, and the work left until the whole file is built
// (references may point forward).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset;
class AssetResolver;

class LoadContext {
 public:
  explicit LoadContext(std::string file);
  ~LoadContext();
  LoadContext(const LoadContext&) = delete;
  LoadContext& operator=(const LoadContext&) = delete;

  const std::string& File() const { return _file; }

  // The object being read, as a slash path from the file's root ("Car/Body").
  const std::string& ObjectPath() const { return _objectPath; }
  void SetObjectPath(std::string path) { _objectPath = std::move(path); }
  // The field being read, as "Component.field[2].entry"; scopes nest.
  std::string FieldPath() const;
  class FieldScope {
   public:
    FieldScope(LoadContext& ctx, std::string part);
    FieldScope(LoadContext& ctx, size_t index);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

   private:
    LoadContext& _ctx;
  };

  // Records a failure at the current place and returns false. Only the first failure is kept: a load
  // stops at it and reports one line.
  bool Fail(const std::string& message);
  bool Failed() const { return !_error.empty(); }
  // 'Content error in <file>, object "<path>", field "<field>": <message>' without the parts that do
  // not apply; Detail() is the same without the leading words, for nesting in another file's message.
  const std::string& Error() const { return _error; }
  std::string Detail() const;

  // Local ids of the file's objects and components.
  bool DeclareId(int64_t id, Object& target);
  Object* FindId(int64_t id) const;
  // Files of data assets have no objects; a reference to one there is an error.
  bool AllowsReferences() const { return _allowReferences; }
  void SetAllowsReferences(bool allow) { _allowReferences = allow; }

  // Work run by Finish, at the place (object and field path) where it was added.
  void AddFixup(std::function<bool(LoadContext&)> fixup);  // reference resolution
  void AddDeferred(std::function<void()> apply);           // property setters that need resolved values
  // Resolves every reference, then applies the deferred setters; false at the first failure.
  bool Finish();

  // Assets already resolved during this load, by key, so a file named many times is read once.
  std::shared_ptr<Asset> CachedAsset(const std::string& key) const;
  void CacheAsset(const std::string& key, std::shared_ptr<Asset> asset);

 private:
  struct Fixup {
    std::string objectPath;
    std::vector<std::string> fieldPath;
    std::function<bool(LoadContext&)> fn;
  };
  std::string _file;
  std::string _objectPath;
  std::vector<std::string> _fieldPath;
  std::string _error;
  bool _allowReferences = true;
  std::map<int64_t, ObjectId> _ids;
  std::vector<Fixup> _fixups;
  std::vector<std::function<void()>> _deferred;
  std::map<std::string, std::shared_ptr<Asset>> _assets;
};

}  // namespace engine
