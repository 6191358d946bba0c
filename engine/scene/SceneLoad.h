// The handle of an asynchronous scene load. Progress goes from 0 to 1 over several frames (read, parse,
// build, activate; the build waits for the assets the scene names, loaded off the main thread); the
// handle is done once the scene is active and its objects have woken, or at once when the load failed
// (Failed(), with one log line). A routine can co_await it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Pending.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

class LoadContext;

class SceneLoad : public Pending {
 public:
  SceneLoad(std::string sceneName, std::string file, int buildIndex);
  ~SceneLoad() override;

  const std::string& SceneName() const { return _sceneName; }
  const std::string& File() const { return _file; }
  int BuildIndex() const { return _buildIndex; }
  bool Failed() const { return _failed; }
  // The loaded scene while it stays loaded; nullptr before completion, after a failure and once unloaded.
  Scene* GetScene() const;

 private:
  friend class SceneManager;
  enum class Stage { Read, Parse, Build, Activate, Done };
  void Fail();
  void Succeed(const Scene& scene);
  void Advance(Stage next, float progress);

  std::string _sceneName;
  std::string _file;
  int _buildIndex;
  Stage _stage = Stage::Read;
  bool _failed = false;
  uint64_t _sceneHandle = 0;
  std::string _text;
  std::unique_ptr<nlohmann::json> _doc;
  std::shared_ptr<Pending> _fetch;  // the assets the scene names, loading off the main thread
  std::unique_ptr<LoadContext> _ctx;
  std::vector<std::unique_ptr<SceneObject>> _roots;  // built, asleep, not yet in a scene
};

}  // namespace engine
