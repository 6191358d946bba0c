// Live copies of object templates and of live scene objects. The copy goes to the end of the active
// scene's roots, or under parent, keeps the original's local placement unless given a world placement,
// and wakes at once (depth first, components in order, execution-order priority first). References
// into the copied hierarchy point at the copies; references elsewhere are kept.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
SceneObject* Instantiate(const ObjectTemplate& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// An empty template logs a line and gives nullptr.
SceneObject* Instantiate(const std::shared_ptr<ObjectTemplate>& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const std::shared_ptr<ObjectTemplate>& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

// Copies the component's whole object and returns the copy's matching component.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T& component, SceneObject* parent = nullptr) {
  const SceneObject& owner = component.Owner();
  int index = 0;
  for (const auto& c : owner.Components()) {
    if (c.get() == &component) break;
    ++index;
  }
  SceneObject* copy = Instantiate(owner, parent);
  if (!copy || index >= static_cast<int>(copy->Components().size())) return nullptr;
  return dynamic_cast<T*>(copy->Components()[index].get());
}

}  // namespace engine
