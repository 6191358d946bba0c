/*
 * Activates finishMenu when a collider tagged PLAYER_TAG enters; other colliders, or a finishMenu
 * left unset, change nothing.
 */
#include "game/driving/FinishTrigger.h"

#include "engine/physics3d/BoxCollider3D.h"

namespace game {

DD_REGISTER_COMPONENT(FinishTrigger)
void FinishTrigger::Describe(engine::TypeBuilder<FinishTrigger>& t) {
  t.Field("finishMenu", &FinishTrigger::finishMenu);
}

void FinishTrigger::OnTriggerBegin3D(engine::BoxCollider3D& other) {
  if (other.CompareTag(PLAYER_TAG) && finishMenu) finishMenu->SetActive(true);
}

}  // namespace game
