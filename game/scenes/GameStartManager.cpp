/*
 * Switches the start panel off when the method registered here by name is called; an empty panel
 * reference makes the call do nothing.
 */
#include "game/scenes/GameStartManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/MethodRegistry.h"

namespace game {

DD_REGISTER_COMPONENT(GameStartManager)
DD_REGISTER_METHOD(GameStartManager, SelectCarButtonPressed)
void GameStartManager::Describe(engine::TypeBuilder<GameStartManager>& t) {
  t.Field("StartPanel", &GameStartManager::StartPanel);
}

void GameStartManager::SelectCarButtonPressed() {
  if (StartPanel) StartPanel->SetActive(false);
}

}  // namespace game
