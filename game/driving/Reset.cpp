/*
 * Checks the R key in each frame and, when it goes down, loads the active scene again by its own
 * name.
 */
#include "game/driving/Reset.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace game {

DD_REGISTER_COMPONENT(Reset)
void Reset::Describe(engine::TypeBuilder<Reset>&) {}

void Reset::OnFrame() {
  if (!engine::Input::GetKeyDown(engine::Key::R)) return;
  engine::SceneManager& scenes = engine::SceneManager::Get();
  scenes.LoadScene(scenes.ActiveScene().Name());
}

}  // namespace game
