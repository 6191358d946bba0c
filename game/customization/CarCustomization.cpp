/*
 * Registers the car customization asset with the type registry and binds its field names to the
 * members that hold the values.
 */
#include "game/customization/CarCustomization.h"

namespace game {

DD_REGISTER_DATA_ASSET(CarCustomization)
void CarCustomization::Describe(engine::TypeBuilder<CarCustomization>& t) {
  t.Field("carId", &CarCustomization::carId)
      .Field("carPrefabRef", &CarCustomization::carPrefabRef)
      .Field("stickerScaleFactor", &CarCustomization::stickerScaleFactor)
      .Field("bodySprite", &CarCustomization::bodySprite)
      .Field("bodyLineArt", &CarCustomization::bodyLineArt);
}

}  // namespace game
