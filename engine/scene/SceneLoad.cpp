/*
 * Keeps the state of one scene load between stages; SceneManager drives it through the private
 * methods. Fail and Succeed are the two ends: both set the outcome before calling Complete, so
 * whoever is waiting sees the final state. Fail also drops partly built objects.
 */
#include "engine/scene/SceneLoad.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"

namespace engine {

SceneLoad::SceneLoad(std::string sceneName, std::string file, int buildIndex)
    : _sceneName(std::move(sceneName)), _file(std::move(file)), _buildIndex(buildIndex) {
  _ctx = std::make_unique<LoadContext>(ContentRoot::Shown(_file));
}

SceneLoad::~SceneLoad() = default;

Scene* SceneLoad::GetScene() const {
  // The scene is looked up by handle each time instead of kept as a pointer, which would dangle
  // after an unload. Handle 0 means no scene yet.
  if (!_sceneHandle || !Runtime::Exists()) return nullptr;
  for (Scene* s : Runtime::Get().LoadedScenes())
    if (s->Handle() == _sceneHandle) return s;
  return nullptr;
}

void SceneLoad::Advance(Stage next, float progress) {
  _stage = next;
  SetProgress(progress);
}

void SceneLoad::Fail() {
  _failed = true;
  _stage = Stage::Done;
  _roots.clear();
  _doc.reset();
  _text.clear();
  Complete();
}

void SceneLoad::Succeed(const Scene& scene) {
  _sceneHandle = scene.Handle();
  _stage = Stage::Done;
  _ctx.reset();
  Complete();
}

}  // namespace engine
