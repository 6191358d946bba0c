/*
 * Pushes a back wheel's body along a direction worked out once on wake, as long as its rightward
 * speed is below the limit.
 */
#include "game/driving/SpeedRamp.h"

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/core/Constants.h"

namespace game {

DD_REGISTER_COMPONENT(SpeedRamp)
void SpeedRamp::Describe(engine::TypeBuilder<SpeedRamp>& t) {
  t.Field("force", &SpeedRamp::force)
      .Field("forceAngle", &SpeedRamp::forceAngle)
      .Field("maxVelocityForce", &SpeedRamp::maxVelocityForce);
}

void SpeedRamp::OnWake() {
  float a = forceAngle * engine::DEG2RAD;
  // Angle 0 points along +x and 90 straight up; changing forceAngle later does not turn the push.
  _dir = {std::cos(a), std::sin(a), 0};
}

void SpeedRamp::OnTriggerStay(engine::Collider2D& other) {
  if (!other.CompareTag(Constants::BACK_WHEEL_TAG)) return;
  if (!rb) rb = other.GetComponent<engine::RigidBody2D>();
  engine::RigidBody2D* body = rb.Get();
  // Compares x alone, so vertical speed does not count towards the limit.
  if (!body || body->Velocity().x >= maxVelocityForce) return;
  body->AddForce(_dir.xy() * (force * body->Mass()), engine::ForceMode2D::Impulse);
}

}  // namespace game
