/*
 * Turns the pedals or the keyboard axis into motor speed on the back wheel's joint. The pedal
 * methods set the wheels' drag and leave 1, -1 or 0 in HoriTemp, which the physics step reads to
 * drive or run down the motor, limit the tilt and set the engine's pitch. The ground ray and
 * OnAfterFrame refresh IsGrounded and speed once a frame, so physics steps work with the values of
 * the last finished frame. The motor's settings live in _backWheelMotor and are written to the
 * joint on each physics step.
 */
#include "game/driving/CarController.h"

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(CarController)
void CarController::Describe(engine::TypeBuilder<CarController>& t) {
  t.Field("centerOfMass", &CarController::centerOfMass)
      .Field("motorWheel", &CarController::motorWheel)
      .Field("frontWheel", &CarController::frontWheel)
      .Field("groundDistance", &CarController::groundDistance)
      .Field("motorPower", &CarController::motorPower)
      .Field("decelerationSpeed", &CarController::decelerationSpeed)
      .Field("maxSpeed", &CarController::maxSpeed)
      .Field("RotateForce", &CarController::RotateForce)
      .Field("isMobile", &CarController::isMobile)
      .Field("wheelParticle", &CarController::wheelParticle)
      .Field("particlePosition", &CarController::particlePosition)
      .Field("useSmoke", &CarController::useSmoke)
      .Field("smoke", &CarController::smoke)
      .Field("smokeTargetSpeed", &CarController::smokeTargetSpeed)
      .Field("cameraDistance", &CarController::cameraDistance)
      .Field("Multiplyer", &CarController::Multiplyer)
      .Field("minP", &CarController::minP)
      .Field("maxP", &CarController::maxP)
      .Field("linearDragOnBrake", &CarController::linearDragOnBrake)
      .Field("linearDragOnAcceleration", &CarController::linearDragOnAcceleration)
      .Field("linearDragOnGasBrakeRelease", &CarController::linearDragOnGasBrakeRelease)
      .Field("maxClampRotation", &CarController::maxClampRotation);
}

namespace {
float KeyboardAxis() { return engine::Input::GetAxis("Horizontal"); }
}  // namespace

void CarController::OnWake() {
  if (engine::Camera* cam = engine::Camera::Main()) {
    engine::Transform& t = cam->GetTransform();
    engine::Vec3 p = t.position();
    t.SetPosition({p.x, p.y, -cameraDistance});
  }
  carbody = GetComponent<engine::RigidBody2D>();
}

void CarController::OnFirstFrame() {
  if (carbody && centerOfMass) carbody->SetCenterOfMass(centerOfMass->localPosition().xy());
  // The maximum torque stays the template's.
  if (motorWheel) _backWheelMotor = motorWheel->Motor();
  StartRoutine(GroundRay());
  EngineSoundS = GetComponent<engine::AudioSource>();
  // Keeps the full power, because the physics step rewrites motorPower each time, with 0 above
  // maxSpeed.
  powerTemp = motorPower;
  SetEmission(wheelParticle, false);
  SetEmission(smoke, false);
}

// Once a frame, when the frame is over: is there road close below? A ray that meets nothing reports
// distance 0, so a car with no road below at all counts as grounded.
engine::Routine CarController::GroundRay() {
  const uint32_t mask = engine::Layers::GetMask({ROAD_LAYER});
  while (true) {
    // Waiting for the end of the frame and then for the next one gives one ray per frame. It
    // points straight down in the world, however far the car is tilted.
    co_await engine::EndOfFrame();
    engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(GetTransform().position().xy(), {0, -1}, GROUND_RAY_LENGTH, mask);
    IsGrounded = hit.distance < groundDistance;
    co_await engine::NextFrame();
  }
}

void CarController::OnAfterFrame() {
  speed = carbody ? carbody->Velocity().Length() : 0;
  // The sign comes from the pedal, not from the direction of travel: braking while rolling
  // forwards at 6 gives -6. Comparisons with maxSpeed, DUST_SPEED and smokeTargetSpeed see that
  // signed value.
  if (KeyboardAxis() < 0 || HoriTemp < 0) speed = -speed;
}

bool CarController::GasGiven() const { return KeyboardAxis() > 0 || HoriTemp > 0; }

void CarController::OnPhysicsStep() {
  const float step = engine::Time::fixedDeltaTime();
  // Above maxSpeed the motor is not cut at once; its target becomes 0 and the speed eases down. At
  // a fraction of 0.1 per step, a motor speed of -1000 goes to -900, then -810.
  motorPower = speed > maxSpeed ? 0 : powerTemp;
  if (GasGiven()) {
    // A negative motor speed turns the wheel clockwise: forwards, towards growing x.
    if (IsGrounded)
      _backWheelMotor.motorSpeed = engine::Mathf::Lerp(_backWheelMotor.motorSpeed, -motorPower, MOTOR_RATE * step);
    bool dust = IsGrounded && speed < DUST_SPEED;
    if (dust && wheelParticle && particlePosition)
      wheelParticle->GetTransform().SetPosition(particlePosition->position());
    SetEmission(wheelParticle, dust);
  } else if (IsGrounded) {
    // Braking ends up here too, as a pedal of -1 is not gas: the motor runs down to 0 and never
    // reverses, while the drag set by Brake slows the wheels. In the air the motor speed stays as
    // it was.
    _backWheelMotor.motorSpeed = engine::Mathf::Lerp(_backWheelMotor.motorSpeed, 0, decelerationSpeed * step);
  }
  if (motorWheel) motorWheel->SetMotor(_backWheelMotor);
  LimitTilt();
  UpdateEnginePitch(HoriTemp, PITCH_RATE * step);
  // Off mobile the keyboard replaces HoriTemp on each step, so a pedal call lasts only until the
  // next one. The pitch above still used the old value.
  if (!isMobile) HoriTemp = KeyboardAxis();
  if (useSmoke) SetEmission(smoke, GasGiven() && speed < smokeTargetSpeed);
}

void CarController::LimitTilt() {
  // The limit is off in ROLLERCOASTER, where the car may turn past it.
  if (!carbody || LevelManager::GameState() == GameState::ROLLERCOASTER) return;
  float z = carbody->Rotation();
  // Angles are read as 0 to 360, so nose down lies just under 360. With a limit of 40, 330 is left
  // alone, while 300 is set to -40 and gets an impulse back towards level.
  if (z > 180 && z < 360 - maxClampRotation) {  // nose down past the limit
    carbody->SetRotation(-maxClampRotation);
    carbody->AddTorque(RotateForce, engine::ForceMode2D::Impulse);
  } else if (z > maxClampRotation && z < 180) {  // nose up past the limit
    carbody->SetRotation(maxClampRotation);
    carbody->AddTorque(-RotateForce, engine::ForceMode2D::Impulse);
  }
}

void CarController::UpdateEnginePitch(float pedal, float fraction) {
  if (!EngineSoundS) return;
  // With Multiplyer 2, minP 0.8 and maxP 1.5, full gas asks for 2 and gets 1.5; a released or
  // braking pedal gets 0.8.
  float target = engine::Mathf::Clamp(pedal * Multiplyer, minP, maxP);
  EngineSoundS->SetPitch(engine::Mathf::Lerp(EngineSoundS->Pitch(), target, fraction));
}

void CarController::SetEmission(const engine::Ref<engine::ParticleSystem>& particles, bool on) {
  if (particles) particles->emissionEnabled = on;
}

void CarController::SetWheelDrag(float drag) {
  for (const auto& joint : {frontWheel, motorWheel})
    if (joint && joint->ConnectedBody()) joint->ConnectedBody()->SetLinearDrag(drag);
}

void CarController::Acceleration() {
  SetWheelDrag(linearDragOnAcceleration);
  HoriTemp = 1;
}

void CarController::Brake() {
  SetWheelDrag(linearDragOnBrake);
  HoriTemp = -1;
}

void CarController::GasBrakeRelease() {
  SetWheelDrag(linearDragOnGasBrakeRelease);
  HoriTemp = 0;
}

// The joint keeps its own maximum torque: this may run before the first frame has copied it.
void CarController::StopMotor() {
  // The stored motor must be cleared along with the joint's, or the next physics step would write
  // the old speed back.
  _backWheelMotor.motorSpeed = 0;
  if (!motorWheel) return;
  engine::JointMotor2D motor = motorWheel->Motor();
  motor.motorSpeed = 0;
  motorWheel->SetMotor(motor);
}

void CarController::StopCar() {
  // Body and wheels leave the simulation together, so no wheel goes on moving without the body.
  // StopMotor and the pedal methods do not bring them back.
  if (carbody) carbody->SetSimulated(false);
  for (const auto& joint : {frontWheel, motorWheel})
    if (joint && joint->ConnectedBody()) joint->ConnectedBody()->SetSimulated(false);
}

float CarController::Velocity() const { return carbody ? carbody->Velocity().Length() : 0; }

void CarController::EngineSoundEditor() { UpdateEnginePitch(KeyboardAxis(), PITCH_RATE * engine::Time::deltaTime()); }

void CarController::EngineSoundMin() {
  if (EngineSoundS && EngineSoundS->Pitch() > minP)
    EngineSoundS->SetPitch(EngineSoundS->Pitch() - PITCH_FALL_RATE * engine::Time::deltaTime());
}

}  // namespace game
