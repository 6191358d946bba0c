// An on-screen pedal's own behaviour: it looks pressed while it is held, and on a keyboard its key
// presses it through the same driving-input calls as a touch does (the pointer hooks themselves are
// bound to the driving input in the scene).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace game {

class Pedal : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  DD_TYPE(Pedal)
 public:
  void OnWake() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  bool IsHeld() const { return _pointerHeld || _keyHeld; }

  // The key that presses this pedal ("Right", "Left").
  std::string keyName;
  // The pedal's direction for the driving input: positive gas, negative brake.
  int dir = 1;
  // The pedal's scale while held, relative to its own.
  float pressedScale = 0.9f;

 private:
  void ShowPressed();

  engine::Key _key = engine::Key::Unknown;
  engine::Vec3 _scale{1, 1, 1};
  bool _pointerHeld = false;
  bool _keyHeld = false;
};

}  // namespace game
