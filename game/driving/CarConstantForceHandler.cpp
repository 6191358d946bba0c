/*
 * Each physics step sets or clears a force along the car's own x axis, chosen from the input
 * value, the slope below and the forward speed. Speed-breaker events come in apart from that step
 * and push backwards on the same body.
 */
#include "game/driving/CarConstantForceHandler.h"

#include "game/driving/Car.h"
#include "game/driving/InputController.h"
#include "game/driving/LevelManager.h"
#include "game/driving/Rumbler.h"
#include "game/driving/SlopeRay.h"

namespace game {

DD_REGISTER_COMPONENT(CarConstantForceHandler)
void CarConstantForceHandler::Describe(engine::TypeBuilder<CarConstantForceHandler>& t) {
  t.Field("forceAppyAngle", &CarConstantForceHandler::forceAppyAngle)
      .Field("layer", &CarConstantForceHandler::layer)
      .Field("carLevelmamager", &CarConstantForceHandler::carLevelmamager);
}

void CarConstantForceHandler::OnWake() {
  _constantForce2D = GetComponent<engine::ConstantForce2D>();
  rb = GetComponent<engine::RigidBody2D>();
  if (!carLevelmamager) carLevelmamager = GetComponentInParent<Car>();
  // The car data is taken once, here, so the car must already hold it; without it the cruise force
  // stays zero.
  if (Car* car = carLevelmamager.Get()) _carData = car->carData;
}

void CarConstantForceHandler::OnEnabled() {
  Rumbler::OnSpeedBreaker.Add(this, &CarConstantForceHandler::OnSpeedBreaker);
}
void CarConstantForceHandler::OnDisabled() {
  Rumbler::OnSpeedBreaker.Remove(this, &CarConstantForceHandler::OnSpeedBreaker);
}

void CarConstantForceHandler::OnPhysicsStep() {
  if (!_constantForce2D || LevelManager::GameState() == GameState::ROLLERCOASTER) return;
  if (InputController::CurrentInputValue != 1) {
    _constantForce2D->SetRelativeForce({});
    return;
  }
  std::optional<float> angle = SlopeRay::AngleBelow(GetTransform(), layer);
  if (!angle) return;  // over a gap the cruise force set before the jump goes on
  // The force is scaled by the mass so that cars of any weight gain speed alike: mass 2 and
  // xConstantVelocity 3 give force 6, an acceleration of 3. At clampConstantVelocity or above the
  // force is zero, so cruising adds no more speed.
  bool cruise =
      rb && _carData && SlopeRay::Below(*angle, forceAppyAngle) && rb->Velocity().x < _carData->clampConstantVelocity;
  _constantForce2D->SetRelativeForce(cruise ? engine::Vec2{rb->Mass() * _carData->xConstantVelocity, 0}
                                            : engine::Vec2{});
}

void CarConstantForceHandler::OnSpeedBreaker(const std::string&, float force) {
  if (!rb || rb->Velocity().x <= SPEED_BREAKER_MIN_SPEED) return;
  rb->AddRelativeForce({-(rb->Mass() * force), 0});
}

}  // namespace game
