/*
 * Switches a constant force on the car according to the slope below it, measured on every physics
 * step.
 */
#include "game/driving/CarBreakHandler.h"

#include "game/driving/LevelManager.h"
#include "game/driving/SlopeRay.h"

namespace game {

DD_REGISTER_COMPONENT(CarBreakHandler)
void CarBreakHandler::Describe(engine::TypeBuilder<CarBreakHandler>& t) {
  t.Field("forceAppyAngle", &CarBreakHandler::forceAppyAngle)
      .Field("layer", &CarBreakHandler::layer)
      .Field("relVectorForce", &CarBreakHandler::relVectorForce);
}

void CarBreakHandler::OnWake() { _constantForce2D = GetComponent<engine::ConstantForce2D>(); }

void CarBreakHandler::OnPhysicsStep() {
  // During ROLLERCOASTER the force is left as it was last set, not cleared.
  if (!_constantForce2D || LevelManager::GameState() == GameState::ROLLERCOASTER) return;
  std::optional<float> angle = SlopeRay::AngleBelow(GetTransform(), layer);
  if (!angle) return;  // over a gap the last force stays
  // When the angle does not pass the test, a zero force is written, so the push ends on gentler
  // ground.
  _constantForce2D->SetRelativeForce(SlopeRay::Above(*angle, forceAppyAngle) ? relVectorForce : engine::Vec2{});
}

}  // namespace game
