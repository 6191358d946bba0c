// Offers a pointer press on its object to a list of listeners, in order, until one takes it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/driving/IInput.h"

namespace game {

class InputSystem : public engine::Behaviour, public engine::IPointerDownHandler {
  DD_TYPE(InputSystem)
 public:
  // The last input dispatcher woken.
  static InputSystem* instance() { return _instance.Get(); }

  void OnWake() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;

  // Components that implement IInput, held by handle so that a destroyed one counts as absent.
  std::vector<engine::Ref<engine::Component>> inputListeners;

 private:
  static inline engine::Ref<InputSystem> _instance;
};

}  // namespace game
