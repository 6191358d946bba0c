// Drives a car: spins the back wheel's motor up towards the motor power while the gas is held and lets
// it run down otherwise, keeps the car's tilt within a limit, measures the road below, reports the
// signed speed and follows the pedal with the engine's pitch, the wheel dust and the exhaust smoke.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class CarController : public engine::Behaviour {
  DD_TYPE(CarController)
 public:
  // The layer the ground ray sees.
  static inline const std::string ROAD_LAYER = "ROAD";
  static constexpr float GROUND_RAY_LENGTH = 1000;
  // Below this speed a wheel spinning up on the road throws dust.
  static constexpr float DUST_SPEED = 4.3f;
  static constexpr float MOTOR_RATE = 1.4f;
  static constexpr float PITCH_RATE = 5.0f;
  static constexpr float PITCH_FALL_RATE = 1.4f;

  void OnWake() override;
  void OnFirstFrame() override;
  void OnAfterFrame() override;
  void OnPhysicsStep() override;

  // The pedal operations: gas, brake, and both pedals released.
  void Acceleration();
  void Brake();
  void GasBrakeRelease();
  // Freezes the car where it is.
  void StopCar();
  float Velocity() const;
  void EngineSoundEditor();
  void EngineSoundMin();

  // Gas is given: the pedal state or, on a keyboard without the on-screen pedals, the arrow keys.
  bool GasGiven() const;
  // Stops the back wheel's motor, so a car put down somewhere starts at rest.
  void StopMotor();
  // The motor state written to the back wheel every physics step.
  const engine::JointMotor2D& BackWheelMotor() const { return _backWheelMotor; }

  engine::Ref<engine::Transform> centerOfMass;
  engine::Ref<engine::RigidBody2D> carbody;
  engine::Ref<engine::WheelJoint2D> motorWheel;
  engine::Ref<engine::WheelJoint2D> frontWheel;
  float speed = 0;
  bool IsGrounded = false;
  float groundDistance = 2.1f;
  float motorPower = 1400;
  float decelerationSpeed = 1.0f;
  float maxSpeed = 14;
  float RotateForce = 140;
  engine::Ref<engine::AudioSource> EngineSoundS;
  bool isMobile = false;
  engine::Ref<engine::ParticleSystem> wheelParticle;
  float powerTemp = 0;
  engine::Ref<engine::Transform> particlePosition;
  bool useSmoke = false;
  engine::Ref<engine::ParticleSystem> smoke;
  float smokeTargetSpeed = 17;
  float cameraDistance = 15;
  float Multiplyer = 3;
  float minP = 1.0f;
  float maxP = 2.4f;
  float HoriTemp = 0;
  float linearDragOnBrake = 0;
  float linearDragOnAcceleration = 0;
  float linearDragOnGasBrakeRelease = 0;
  float maxClampRotation = 35;

 private:
  engine::Routine GroundRay();
  void SetWheelDrag(float drag);
  void LimitTilt();
  void UpdateEnginePitch(float pedal, float fraction);
  void SetEmission(const engine::Ref<engine::ParticleSystem>& particles, bool on);

  engine::JointMotor2D _backWheelMotor;
};

}  // namespace game
