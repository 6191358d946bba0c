/*
 * Pedal events set a direction, and each physics step turns it into one of three tyre states:
 * driven, braked or rolling free. The ramp is carried between steps as seconds in _acceleration,
 * which grows under gas, shrinks when idle and drops to zero on the brake. Tyres, body and car
 * data may each be absent, and the work that needs them is then skipped.
 */
#include "game/driving/CarMovement.h"

#include "engine/core/Time.h"
#include "game/driving/CarGroundCheck.h"
#include "game/driving/LevelManager.h"

namespace game {

DD_REGISTER_COMPONENT(CarMovement)
void CarMovement::Describe(engine::TypeBuilder<CarMovement>& t) {
  t.Field("cardata", &CarMovement::cardata)
      .Field("_frontTyre", &CarMovement::_frontTyre)
      .Field("_backtyre", &CarMovement::_backtyre)
      .Field("carbody", &CarMovement::carbody);
}

void CarMovement::SetTyres(engine::WheelJoint2D* front, engine::WheelJoint2D* back) {
  _frontTyre = front;
  _backtyre = back;
  // The ground checks are looked up from the tyres, so new tyres after waking need the lookup
  // again; before waking, OnWake will do it anyway.
  if (HasWoken()) OnWake();
}

void CarMovement::OnWake() {
  if (_frontTyre) _frontCarGroundCheck = _frontTyre->GetComponent<CarGroundCheck>();
  if (_backtyre) _backCarGroundCheck = _backtyre->GetComponent<CarGroundCheck>();
}

void CarMovement::OnEnabled() {
  OnAccelerateButtonPressed.Add(this, &CarMovement::OnPressed);
  OnAccelerateButtonReleased.Add(this, &CarMovement::OnReleased);
}

void CarMovement::OnDisabled() {
  OnAccelerateButtonPressed.Remove(this, &CarMovement::OnPressed);
  OnAccelerateButtonReleased.Remove(this, &CarMovement::OnReleased);
}

void CarMovement::OnPressed(int dir) { accelerateDir = dir; }
void CarMovement::OnReleased(int) { accelerateDir = 0; }

void CarMovement::OnPhysicsStep() {
  const float step = engine::Time::fixedDeltaTime();
  // In the ROLLERCOASTER state the tilt is left alone, so the car can turn right over.
  if (LevelManager::GameState() != GameState::ROLLERCOASTER) LimitTilt();
  if (const CarData* data = cardata.get()) {
    if (accelerateDir > 0) {
      Accelerate(*data, step);
    } else if (accelerateDir < 0) {
      Brake(*data);
    } else {
      Idle(*data, step);
    }
  }
  velocityMagnitude = Velocity();
}

void CarMovement::LimitTilt() {
  if (!carbody) return;
  engine::Transform& t = GetTransform();
  engine::Vec3 e = t.eulerAngles();
  // Wrapping lets the two tests below work for negative angles as well: -60 becomes 300, which
  // lies between 180 and 310, so the car is set to -50 and pushed the positive way.
  float z = engine::Mathf::WrapAngle360(e.z);
  if (z > 180 && z < 360 - TILT_LIMIT) {
    t.SetEulerAngles({e.x, e.y, -TILT_LIMIT});
    carbody->AddTorque(cardata ? cardata->carTorqueSpeed : 0, engine::ForceMode2D::Impulse);
  } else if (z > TILT_LIMIT && z < 180) {
    t.SetEulerAngles({e.x, e.y, TILT_LIMIT});
    carbody->AddTorque(cardata ? -cardata->carTorqueSpeed : 0, engine::ForceMode2D::Impulse);
  }
}

void CarMovement::Accelerate(const CarData& data, float step) {
  _acceleration = engine::Mathf::Clamp(_acceleration + step, 0, data.topSpeedTimeReach);
  // With a ramp time of 4, one second of gas gives 0.25, a quarter of topSpeed. A ramp time of
  // zero means full speed at once and avoids dividing by zero.
  float fraction = data.topSpeedTimeReach > 0 ? _acceleration / data.topSpeedTimeReach : 1;
  _motor.motorSpeed = engine::Mathf::Lerp(0, data.topSpeed, fraction);
  _motor.maxMotorTorque = data.maxMotorTorque;
  for (const auto& tyre : {_frontTyre, _backtyre}) {
    if (!tyre) continue;
    // Idle and Brake switch motors off, so the motor has to be switched on again here.
    tyre->SetUseMotor(true);
    tyre->SetMotor(_motor);
  }
  if (auto* back = TyreBody(_backtyre)) back->SetLinearDrag(data.dragValueOnAcceleration);
  if (auto* front = TyreBody(_frontTyre)) front->SetLinearDrag(data.dragValueOnAcceleration);
}

void CarMovement::Idle(const CarData& data, float step) {
  // The ramp runs back at the rate it was built up, so gas pressed again after half a second
  // resumes half a second lower, not from zero.
  _acceleration = std::max(0.0f, _acceleration - step);
  for (const auto& tyre : {_frontTyre, _backtyre})
    if (tyre) tyre->SetUseMotor(false);
  SetTyreDrag(data.dragValueOnNoAcceleration);
}

// The brake holds the car by the front tyre: its motor is switched on with speed 0 and the brake
// torque, while the back tyre's motor is off and the tyre rolls free under the brake drag.
void CarMovement::Brake(const CarData& data) {
  _acceleration = 0;
  SetTyreDrag(data.breakDrag);
  // A separate motor keeps the brake's values out of _motor, which DriveMotor reports.
  engine::JointMotor2D braking;
  braking.motorSpeed = 0;
  braking.maxMotorTorque = data.breakTorque;
  if (_backtyre) _backtyre->SetUseMotor(false);
  if (_frontTyre) {
    _frontTyre->SetUseMotor(true);
    _frontTyre->SetMotor(braking);
  }
}

void CarMovement::SetTyreDrag(float drag) {
  if (auto* back = TyreBody(_backtyre)) back->SetLinearDrag(drag);
  if (auto* front = TyreBody(_frontTyre)) front->SetLinearDrag(drag);
}

// The tyre is the body that carries the joint.
engine::RigidBody2D* CarMovement::TyreBody(const engine::Ref<engine::WheelJoint2D>& tyre) {
  return tyre ? tyre->AttachedRigidbody() : nullptr;
}

void CarMovement::StopCar() {
  if (auto* back = TyreBody(_backtyre)) back->SetSimulated(false);
  if (auto* front = TyreBody(_frontTyre)) front->SetSimulated(false);
  if (carbody) carbody->SetSimulated(false);
}

float CarMovement::Velocity() const { return carbody ? carbody->Velocity().Length() : 0; }

}  // namespace game
