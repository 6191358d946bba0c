#include "game/driving/Car.h"

#include "game/driving/CarController.h"

namespace game {

DD_REGISTER_COMPONENT(Car)
void Car::Describe(engine::TypeBuilder<Car>& t) {
  t.Field("carData", &Car::carData)
      .Field("carColliderObject", &Car::carColliderObject)
      .Field("carBodyRenderer", &Car::carBodyRenderer);
}

void Car::OnWake() { _controller = GetComponentInChildren<CarController>(true); }

}  // namespace game
