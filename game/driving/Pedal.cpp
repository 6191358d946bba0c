/*
 * Joins two sources of a press, pointer and key, into one pressed look, while only the key calls
 * the driving input from here. Each source has its own flag, so letting go of one leaves the pedal
 * pressed while the other still holds it.
 */
#include "game/driving/Pedal.h"

#include "engine/core/Transform.h"
#include "game/driving/InputController.h"

namespace game {

DD_REGISTER_COMPONENT(Pedal)
void Pedal::Describe(engine::TypeBuilder<Pedal>& t) {
  t.Field("keyName", &Pedal::keyName).Field("dir", &Pedal::dir).Field("pressedScale", &Pedal::pressedScale);
}

void Pedal::OnWake() {
  _key = keyName.empty() ? engine::Key::Unknown : engine::KeyFromName(keyName);
  // ShowPressed works from this resting scale and not from the current one, so repeated presses do
  // not shrink the pedal further.
  _scale = GetTransform().localScale();
}

void Pedal::OnFrame() {
  if (_key == engine::Key::Unknown) return;
  if (engine::Input::GetKeyDown(_key) && !_keyHeld) {
    _keyHeld = true;
    ShowPressed();
    if (InputController* input = InputController::Current()) input->OnAccelerateButtonDown(dir);
  } else if (engine::Input::GetKeyUp(_key) && _keyHeld) {
    _keyHeld = false;
    ShowPressed();
    if (InputController* input = InputController::Current()) input->OnAccelerateButtonUp(dir);
  }
}

// A pedal that goes away while its key is held lets go, so the car is not left on gas.
void Pedal::OnDisabled() {
  _pointerHeld = false;
  // Only a key press was passed on from this class, so only that is taken back.
  if (_keyHeld) {
    _keyHeld = false;
    if (InputController* input = InputController::Current()) input->OnAccelerateButtonUp(dir);
  }
  ShowPressed();
}

void Pedal::OnPointerDown(const engine::PointerEventData&) {
  _pointerHeld = true;
  ShowPressed();
}

void Pedal::OnPointerUp(const engine::PointerEventData&) {
  _pointerHeld = false;
  ShowPressed();
}

void Pedal::ShowPressed() { GetTransform().SetLocalScale(IsHeld() ? _scale * pressedScale : _scale); }

}  // namespace game
