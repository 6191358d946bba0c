/*
 * Owns the physics world and passes the frame's phases on to it. The step is counted before it
 * runs, so contact hooks called from it already see the new count.
 */
#include "engine/physics/PhysicsSystem2D.h"

#include "engine/core/Input.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

PhysicsSystem2D::PhysicsSystem2D() : _world(std::make_unique<PhysicsWorld2D>()) {}
PhysicsSystem2D::~PhysicsSystem2D() = default;

void PhysicsSystem2D::OnPhysicsStep(float stepSeconds) {
  ++_steps;
  _world->Step(stepSeconds);
}

void PhysicsSystem2D::OnInput() {
  static const Key toggle = KeyFromName("F3");
  if (toggle != Key::Unknown && Input::GetKeyDown(toggle)) _world->debugOverlay = !_world->debugOverlay;
}

void PhysicsSystem2D::OnShutdown() { _world->Shutdown(); }

}  // namespace engine
