/*
 * Searches the scene's RigidBody2D components on each call and pushes those that are dynamic, in
 * the simulation, on the mask and near enough by centre of mass; ImpulseAt gives the strength and
 * Explode the direction.
 */
#include "game/driving/ExplosionForce.h"

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody2D.h"

namespace game {

DD_REGISTER_COMPONENT(ExplosionForce)
void ExplosionForce::Describe(engine::TypeBuilder<ExplosionForce>& t) {
  t.Field("force", &ExplosionForce::force)
      .Field("radius", &ExplosionForce::radius)
      .Field("layerMask", &ExplosionForce::layerMask);
}

ExplosionForce* ExplosionForce::Find() { return engine::Runtime::FindObjectOfType<ExplosionForce>(); }

float ExplosionForce::ImpulseAt(float distance) const {
  if (radius <= 0 || distance >= radius) return 0;
  // With force 10 and radius 5, a distance of 2 gives 10 * (1 - 0.4) = 6.
  return force * (1 - std::max(0.0f, distance) / radius);
}

int ExplosionForce::Explode(engine::Vec2 at) {
  int pushed = 0;
  for (engine::RigidBody2D* body : engine::Runtime::FindObjectsOfType<engine::RigidBody2D>()) {
    if (body->BodyType() != engine::RigidBodyType2D::Dynamic || !body->IsInSimulation()) continue;
    if (!layerMask.Contains(body->Owner().layer)) continue;
    engine::Vec2 offset = body->WorldCenterOfMass() - at;
    float impulse = ImpulseAt(offset.Length());
    // Also skips the body when force is zero or negative, so an explosion never pulls bodies in.
    if (impulse <= 0) continue;
    // A body right at the point goes straight up.
    engine::Vec2 dir = offset.SqrLength() > 1e-8f ? offset.Normalized() : engine::Vec2{0, 1};
    body->AddForce(dir * impulse, engine::ForceMode2D::Impulse);
    ++pushed;
  }
  return pushed;
}

}  // namespace game
