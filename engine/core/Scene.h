// A loaded scene: its name, build index and ordered root objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// Owns its roots, and each root owns its children, so dropping the scene frees the whole tree.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
  // Defined elsewhere because destroying _roots needs the full SceneObject type.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  int BuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  // Sets the flag only; Runtime::ActivateScene() also wakes the roots.
  void SetLoaded(bool loaded) { _loaded = loaded; }
  uint64_t Handle() const { return _handle; }

  std::vector<SceneObject*> GetRootObjects() const;
  size_t RootCount() const { return _roots.size(); }
  // Unchecked: index must be below RootCount().
  SceneObject& RootAt(size_t index) const { return *_roots[index]; }

 private:
  friend class SceneObject;
  friend class Runtime;
  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  uint64_t _handle = NextHandle();
  std::vector<std::unique_ptr<SceneObject>> _roots;
  static uint64_t NextHandle();
};

}  // namespace engine
