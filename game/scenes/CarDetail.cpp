/*
 * Registers the car record and binds its members to text names, so that a list of cars can be
 * described as scene data.
 */
#include "game/scenes/CarDetail.h"

namespace game {

DD_REGISTER_RECORD(CarDetail)
void CarDetail::Describe(engine::TypeBuilder<CarDetail>& t) {
  t.Field("carCustomizationDataRef", &CarDetail::carCustomizationDataRef)
      .Field("speed", &CarDetail::speed)
      .Field("acceleration", &CarDetail::acceleration)
      .Field("handling", &CarDetail::handling)
      .Field("strength", &CarDetail::strength)
      .Field("displaySprite", &CarDetail::displaySprite);
}

}  // namespace game
