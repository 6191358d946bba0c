/*
 * Init takes the Button component from the given instance; without one, Button() returns null.
 */
#include "game/scenes/LevelButton.h"

namespace game {

DD_REGISTER_RECORD(LevelButton)
void LevelButton::Describe(engine::TypeBuilder<LevelButton>& t) { t.Field("levelID", &LevelButton::levelID); }

void LevelButton::Init(engine::SceneObject& instance) { _button = instance.GetComponent<engine::Button>(); }

}  // namespace game
