// Settings of a spawner of collectable items along the course; no part of the game reads them yet.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ItemSpawner : public engine::Behaviour {
  DD_TYPE(ItemSpawner)
 public:
  std::vector<engine::Ref<engine::SceneObject>> Items;
  engine::Ref<engine::SceneObject> parent;
  engine::Ref<engine::SceneObject> mover;
  float distance = 1000;
  std::string itemName = "Item";
  float betweenItems = 1.4f;
  float betweenEachItemSet = 14;
  float itemsDurationOnEachSet = 14;
};

}  // namespace game
