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
  (dir > 0 ? _gas : _brake) = true;
  Apply();
}

void DistancePedals::PedalUp(int dir) {
  (dir > 0 ? _gas : _brake) = false;
  Apply();
}

// The pedal pressed last wins while both are held; letting go of one hands over to the other.
void DistancePedals::Apply() {
  CarController* car = Car();
  if (!car) return;
  if (_gas)
    car->Acceleration();
  else if (_brake)
    car->Brake();
  else
    car->GasBrakeRelease();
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
  _gas = _brake = false;
  if (_car) _car->GasBrakeRelease();
}

}  // namespace game
