/*
 * Turns a car's touch on the ramp's trigger into a launch: it finds the car's body through
 * CarContact, replaces the body's vertical speed and then plays the fold animation, if one is
 * named.
 */
#include "game/driving/JumpRamp.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "game/driving/Car.h"
#include "game/driving/CarContact.h"

namespace game {

DD_REGISTER_COMPONENT(JumpRamp)
void JumpRamp::Describe(engine::TypeBuilder<JumpRamp>& t) {
  t.Field("trampolineCollider", &JumpRamp::trampolineCollider).Field("animFoldAnimation", &JumpRamp::animFoldAnimation);
}

void JumpRamp::OnTriggerBegin(engine::Collider2D& other) {
  Car* car = CarContact::CarOf(other);
  engine::RigidBody2D* body = CarContact::CarBodyOf(other);
  if (!body) return;
  rb = body;
  // The upward speed that lifts the body the car's jump height against its own gravity.
  float height = car->carData ? car->carData->jumpRampForce : CarData().jumpRampForce;
  float g = engine::Physics2D::Gravity().y * body->GravityScale();
  // From v * v = 2 * g * h: gravity -10, scale 1 and height 5 give sqrt(100) = 10. The horizontal
  // speed is kept, and max avoids the root of a negative number when gravity pulls upwards.
  body->SetVelocity({body->Velocity().x, std::sqrt(std::max(0.0f, -2 * g * height))});
  if (animFoldAnimation.empty()) return;
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play(animFoldAnimation, 0, 0);
}

}  // namespace game
