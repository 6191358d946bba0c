#include "game/driving/DistancePedals.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/MethodRegistry.h"

namespace game {

DD_REGISTER_COMPONENT(DistancePedals)
DD_REGISTER_METHOD(DistancePedals, PedalDown)
DD_REGISTER_METHOD(DistancePedals, PedalUp)
void DistancePedals::Describe(engine::TypeBuilder<DistancePedals>&) {}

CarController* DistancePedals::Car() {
  // The car is placed on the course's first frame, after the pedals may have woken.
  if (!_car) _car = engine::Runtime::FindObjectOfType<CarController>();
  return _car.Get();
}

void DistancePedals::PedalDown(int dir) {
  _held.Press(dir);
  Apply();
}

void DistancePedals::PedalUp(int dir) {
  _held.Release(dir);
  Apply();
}

void DistancePedals::Apply() {
  CarController* car = Car();
  if (!car) return;
  switch (_held.Current()) {
    case 1: car->Acceleration(); break;
    case -1: car->Brake(); break;
    default: car->GasBrakeRelease(); break;
  }
}

void DistancePedals::OnFrame() {
  static const engine::Key right = engine::KeyFromName("Right"), left = engine::KeyFromName("Left");
  if (engine::Input::GetKeyDown(right)) PedalDown(1);
  if (engine::Input::GetKeyUp(right)) PedalUp(1);
  if (engine::Input::GetKeyDown(left)) PedalDown(-1);
  if (engine::Input::GetKeyUp(left)) PedalUp(-1);
}

// Pedals that go away let go, so the car is not left on gas.
void DistancePedals::OnDisabled() {
  _held.Clear();
  if (_car) _car->GasBrakeRelease();
}

}  // namespace game
