/*
 * On a press, calls Explode on the Explodable of its own object before the scene's ExplosionForce,
 * so that the fragments exist when the bodies to push are looked up.
 */
#include "game/driving/ExplodeOnClick.h"

#include "game/driving/ExplosionForce.h"

namespace game {

DD_REGISTER_COMPONENT(ExplodeOnClick)
void ExplodeOnClick::Describe(engine::TypeBuilder<ExplodeOnClick>&) {}

void ExplodeOnClick::OnFirstFrame() { _explodable = GetComponent<Explodable>(); }

void ExplodeOnClick::OnPointerDown(const engine::PointerEventData&) {
  if (Explodable* explodable = _explodable.Get()) explodable->Explode();
  engine::Vec3 p = GetTransform().position();
  if (ExplosionForce* explosion = ExplosionForce::Find()) explosion->Explode({p.x, p.y});
}

}  // namespace game
