#include "game/driving/Reset.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/driving/Car.h"

namespace game {

DD_REGISTER_COMPONENT(Reset)
void Reset::Describe(engine::TypeBuilder<Reset>&) {}

void Reset::OnFrame() {
  if (!engine::Input::GetKeyDown(engine::Key::R)) return;
  // One reload at a time: pressed again while the level changes, the key asks for nothing more.
  if (LoadingScreen::IsChangingScene() || SceneBuilder::IsLoading()) return;
  // A car riding a lift is part of the platform for the ride and would go with the level; taken off,
  // it is the car that drives the level again.
  if (Car* car = engine::Runtime::FindObjectOfType<Car>()) {
    if (car->GetTransform().Parent()) car->GetTransform().SetParent(nullptr, true);
  }
  SceneBuilder::ReplayCurrentScene();
}

}  // namespace game
