// A wheel on a suspension: the wheel turns freely about the anchor, which slides on a sprung axis of the
// car body. The joint may sit on the car body connected to the wheel, or on the tyre connected to the car
// body: the wheel is the body whose anchor lies at (nearest) its centre of mass, and the suspension angle
// is always measured in the car body's axes. The motor drives the wheel's turn relative to the body: a
// negative speed turns it clockwise, so a wheel on the ground drives towards growing x.
#pragma once

#include "engine/physics/Joint2D.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/JointSuspension2D.h"

namespace engine {

class WheelJoint2D final : public Joint2D {
  DD_TYPE(WheelJoint2D)

 public:
  // Setting the motor does not switch it on; SetUseMotor does.
  JointMotor2D Motor() const { return _motor; }
  void SetMotor(JointMotor2D motor);
  bool UseMotor() const { return _useMotor; }
  void SetUseMotor(bool on);
  JointSuspension2D Suspension() const { return _suspension; }
  void SetSuspension(JointSuspension2D suspension);

  // The wheel's turn relative to the body, degrees per second; 0 while the joint is not active.
  float JointSpeed() const;
  // How far the anchor has slid along the axis.
  float JointTranslation() const;

 protected:
  bool BuildNative(PhysicsWorld2D& world, const JointFrame2D& frame) override;
  void OnBodyMassChanged() override;

 private:
  void ApplySpring();

  JointMotor2D _motor;
  bool _useMotor = false;
  JointSuspension2D _suspension;
};

}  // namespace engine
