/*
 * Ties each public setting of the spawner to a text name for the type registry. There is no
 * spawning logic here: the class adds no hooks of its own to the behaviour.
 */
#include "game/driving/ItemSpawner.h"

namespace game {

DD_REGISTER_COMPONENT(ItemSpawner)
void ItemSpawner::Describe(engine::TypeBuilder<ItemSpawner>& t) {
  t.Field("Items", &ItemSpawner::Items)
      .Field("parent", &ItemSpawner::parent)
      .Field("mover", &ItemSpawner::mover)
      .Field("distance", &ItemSpawner::distance)
      .Field("itemName", &ItemSpawner::itemName)
      .Field("betweenItems", &ItemSpawner::betweenItems)
      .Field("betweenEachItemSet", &ItemSpawner::betweenEachItemSet)
      .Field("itemsDurationOnEachSet", &ItemSpawner::itemsDurationOnEachSet);
}

}  // namespace game
