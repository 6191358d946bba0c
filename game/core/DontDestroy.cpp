/*
 * Marks the owning object on wake so that later scene loads spare it.
 */
#include "game/core/DontDestroy.h"

#include "engine/core/Runtime.h"

namespace game {

DD_REGISTER_COMPONENT(DontDestroy)
void DontDestroy::Describe(engine::TypeBuilder<DontDestroy>&) {}

void DontDestroy::OnWake() { engine::KeepAcrossLoads(Owner()); }

}  // namespace game
