/*
 * Copies out a scene's roots as raw pointers and numbers scenes from 1.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Defined here because deleting the roots needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(_roots.size());
  for (auto& r : _roots) out.push_back(r.get());
  return out;
}

uint64_t Scene::NextHandle() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace engine
