/*
 * Registers the asset type and binds each of its driving values to a text name, so that an asset's
 * data can fill the members. Nothing is computed or range-checked here.
 */
#include "game/scenes/CarData.h"

namespace game {

DD_REGISTER_DATA_ASSET(CarData)
void CarData::Describe(engine::TypeBuilder<CarData>& t) {
  // A name and its member have to stay paired: a new parameter needs its own entry here, and
  // changing a string changes the name that the data must use.
  t.Field("breakDrag", &CarData::breakDrag)
      .Field("breakTorque", &CarData::breakTorque)
      .Field("carTorqueSpeed", &CarData::carTorqueSpeed)
      .Field("topSpeedTimeReach", &CarData::topSpeedTimeReach)
      .Field("topSpeed", &CarData::topSpeed)
      .Field("maxMotorTorque", &CarData::maxMotorTorque)
      .Field("dragValueOnNoAcceleration", &CarData::dragValueOnNoAcceleration)
      .Field("dragValueOnAcceleration", &CarData::dragValueOnAcceleration)
      .Field("rollerCoasterConstantForce", &CarData::rollerCoasterConstantForce)
      .Field("xConstantVelocity", &CarData::xConstantVelocity)
      .Field("clampConstantVelocity", &CarData::clampConstantVelocity)
      .Field("jumpRampForce", &CarData::jumpRampForce)
      .Field("speedBreakRampForce", &CarData::speedBreakRampForce)
      .Field("motorPower", &CarData::motorPower)
      .Field("maxSpeed", &CarData::maxSpeed)
      .Field("rotateForce", &CarData::rotateForce)
      .Field("maxClampRotation", &CarData::maxClampRotation);
}

}  // namespace game
