/*
 * Answers a collider entering the trigger with a single impulse on the car body that CarContact
 * finds for it; other colliders do nothing.
 */
#include "game/driving/SpeedBreakRamp.h"

#include "engine/physics/Collider2D.h"
#include "game/driving/Car.h"
#include "game/driving/CarContact.h"

namespace game {

DD_REGISTER_COMPONENT(SpeedBreakRamp)
void SpeedBreakRamp::Describe(engine::TypeBuilder<SpeedBreakRamp>&) {}

void SpeedBreakRamp::OnTriggerBegin(engine::Collider2D& other) {
  Car* car = CarContact::CarOf(other);
  engine::RigidBody2D* body = CarContact::CarBodyOf(other);
  if (!body) return;
  rb = body;
  // A forward speed gain of the car's kick.
  float kick = car->carData ? car->carData->speedBreakRampForce : CarData().speedBreakRampForce;
  // An impulse divided by mass is the velocity change, so a kick of 5 adds 5 whatever the mass.
  body->AddRelativeForce({kick * body->Mass(), 0}, engine::ForceMode2D::Impulse);
}

}  // namespace game
