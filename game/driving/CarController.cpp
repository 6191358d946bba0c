#include "game/driving/CarController.h"

namespace game {

DD_REGISTER_COMPONENT(CarController)
void CarController::Describe(engine::TypeBuilder<CarController>& t) {
  t.Field("motorWheel", &CarController::motorWheel).Field("frontWheel", &CarController::frontWheel);
}

}  // namespace game
