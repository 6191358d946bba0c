/*
 * Registers the marker component, which has no fields to describe.
 */
#include "game/driving/CharacterScript.h"

namespace game {

DD_REGISTER_COMPONENT(CharacterScript)
void CharacterScript::Describe(engine::TypeBuilder<CharacterScript>&) {}

}  // namespace game
