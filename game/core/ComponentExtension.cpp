/*
 * Climbs from the component's object to the root, prefixing each parent's name: Wheel under Car
 * gives "Car.Wheel".
 */
#include "game/core/ComponentExtension.h"

#include "engine/core/SceneObject.h"

namespace game {

std::string ComponentExtension::GetAnalyticsName(const engine::Component& component) {
  std::string name = component.Owner().name;
  for (const engine::SceneObject* p = component.Owner().Parent(); p; p = p->Parent()) name = p->name + "." + name;
  return name;
}

}  // namespace game
