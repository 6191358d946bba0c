/*
 * Registers the motor record and describes its two fields to the type registry.
 */
#include "engine/physics/JointMotor2D.h"

namespace engine {

DD_REGISTER_RECORD(JointMotor2D)

void JointMotor2D::Describe(TypeBuilder<JointMotor2D>& t) {
  t.Field("motorSpeed", &JointMotor2D::motorSpeed).Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

}  // namespace engine
