// Loads scenes: built-in scenes by name or build index (the build list), or scene files by path.
// Loads are single mode: the new scene replaces every loaded scene except the objects kept across loads
// (Runtime::KeptScene()). They run one after another, one stage per frame at the end of the frame, and
// the new scene's objects wake in file order, depth first, execution-order priority first.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoad.h"

namespace engine {

class SceneManager : public EngineSystem {
 public:
  // The running engine's scene manager (created on first use).
  static SceneManager& Get();
  // After the other systems' end-of-frame work (screenshots see the frame before the switch).
  int Order() const override { return 1000; }

  // The build list, read from the content root on first use.
  BuildList& Builds();

  // A name or index not in the build list fails at once (a done, failed handle and a log line) and
  // leaves the current scene as it is.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  // A scene file under the content root (or absolute); the scene takes sceneName, or the file's stem.
  std::shared_ptr<SceneLoad> LoadSceneFileAsync(const std::string& path, const std::string& sceneName = "");
  // The same, all stages at once; false (with a log line) on failure.
  bool LoadScene(const std::string& name);
  bool LoadSceneFile(const std::string& path, const std::string& sceneName = "");

  bool IsLoading() const { return !_queue.empty(); }
  Scene& ActiveScene() const;

  void OnEndOfFrame() override;
  void OnShutdown() override;

 private:
  std::shared_ptr<SceneLoad> Queue(std::shared_ptr<SceneLoad> load);
  std::shared_ptr<SceneLoad> Start(const BuildList::Entry* entry, const std::string& what);
  // Runs the next stage of a load; fetch: the assets the scene names load on the worker meanwhile
  // (an asynchronous load), or else as the scene is built.
  void Step(SceneLoad& load, bool fetch);
  bool RunToEnd(const std::shared_ptr<SceneLoad>& load);
  void Activate(SceneLoad& load);

  BuildList _builds;
  bool _buildsRead = false;
  std::deque<std::shared_ptr<SceneLoad>> _queue;
};

}  // namespace engine
