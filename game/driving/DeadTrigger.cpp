/*
 * Looks up the course's manager on the first frame; ground contact then raises its isDead flag and
 * calls StartDead, and leaving the ground lowers the flag. Without a manager, contacts do nothing.
 */
#include "game/driving/DeadTrigger.h"

#include "engine/core/Runtime.h"
#include "game/driving/GameManagers.h"

namespace game {

DD_REGISTER_COMPONENT(DeadTrigger)
void DeadTrigger::Describe(engine::TypeBuilder<DeadTrigger>&) {}

void DeadTrigger::OnFirstFrame() { manager = engine::Runtime::FindObjectOfType<GameManagers>(); }

void DeadTrigger::OnTriggerBegin(engine::Collider2D& other) {
  if (!other.CompareTag(GROUND_TAG) || !manager) return;
  manager->isDead = true;
  manager->StartDead();
  enter = true;
}

void DeadTrigger::OnTriggerEnd(engine::Collider2D& other) {
  if (!other.CompareTag(GROUND_TAG) || !manager) return;
  manager->isDead = false;
  enter = false;
}

}  // namespace game
