/*
 * Registers this marker component; there are no fields to describe.
 */
#include "game/driving/ConstanctForceDemo.h"

namespace game {

DD_REGISTER_COMPONENT(ConstanctForceDemo)
void ConstanctForceDemo::Describe(engine::TypeBuilder<ConstanctForceDemo>&) {}

}  // namespace game
