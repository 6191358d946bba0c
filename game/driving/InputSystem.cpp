#include "game/driving/InputSystem.h"

#include "engine/core/Log.h"

namespace game {

DD_REGISTER_COMPONENT(InputSystem)
void InputSystem::Describe(engine::TypeBuilder<InputSystem>&) {}

void InputSystem::OnWake() {
  inputListeners.clear();
  _instance = this;
}

void InputSystem::OnPointerDown(const engine::PointerEventData& eventData) {
  engine::Log::Line("Down");
  // Copied: a listener that takes the press may change the list.
  std::vector<engine::Ref<engine::Component>> listeners = inputListeners;
  for (const auto& ref : listeners) {
    auto* listener = dynamic_cast<IInput*>(ref.Get());
    if (listener && listener->OnPointerDown(eventData)) return;
  }
}

}  // namespace game
