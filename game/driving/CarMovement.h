// The second way to drive a car: while the gas pedal is held both tyre motors ramp up to the car's top
// speed over a set time, releasing the pedals switches them off, and the brake holds the car with a
// stiff motor. The pedal state comes from two class-wide events that the driving input raises.
// Each tyre carries its own wheel joint, connected to the car body.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/scene/TypeRegistry.h"
#include "game/driving/CarGroundCheck.h"
#include "game/scenes/CarData.h"

namespace game {

class CarMovement : public engine::Behaviour {
  DD_TYPE(CarMovement)
 public:
  // The tilt either way past which the body is set back and pushed, degrees.
  static constexpr float TILT_LIMIT = 50;

  // A pedal is pressed: positive gas, negative brake.
  static inline engine::Event<int> OnAccelerateButtonPressed;
  // A pedal is released; the argument is not read here.
  static inline engine::Event<int> OnAccelerateButtonReleased;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

  // The tyres' joints, as a template sets them (for cars built in code).
  void SetTyres(engine::WheelJoint2D* front, engine::WheelJoint2D* back);
  engine::WheelJoint2D* FrontTyre() const { return _frontTyre.Get(); }
  engine::WheelJoint2D* BackTyre() const { return _backtyre.Get(); }
  void StopCar();
  float Velocity() const;
  // Seconds the gas has been held, between 0 and the car's time to top speed.
  float Acceleration() const { return _acceleration; }
  const engine::JointMotor2D& DriveMotor() const { return _motor; }
  CarGroundCheck* FrontGroundCheck() const { return _frontCarGroundCheck.Get(); }
  CarGroundCheck* BackGroundCheck() const { return _backCarGroundCheck.Get(); }

  int accelerateDir = 0;
  std::shared_ptr<CarData> cardata;
  engine::Ref<engine::RigidBody2D> carbody;
  float velocityMagnitude = 0;

 private:
  void OnPressed(int dir);
  void OnReleased(int dir);
  void LimitTilt();
  void Accelerate(const CarData& data, float step);
  void Idle(const CarData& data, float step);
  void Brake(const CarData& data);
  void SetTyreDrag(float drag);
  static engine::RigidBody2D* TyreBody(const engine::Ref<engine::WheelJoint2D>& tyre);

  engine::JointMotor2D _motor;
  engine::Ref<engine::WheelJoint2D> _frontTyre;
  engine::Ref<engine::WheelJoint2D> _backtyre;
  float _acceleration = 0;
  engine::Ref<CarGroundCheck> _frontCarGroundCheck;
  engine::Ref<CarGroundCheck> _backCarGroundCheck;
};

}  // namespace game
