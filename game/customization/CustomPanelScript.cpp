/*
 * Gives buttons two methods that pass the panel list and current index to OptionCycler, one
 * stepping by +1 and the other by -1.
 */
#include "game/customization/CustomPanelScript.h"

#include "engine/ui/MethodRegistry.h"
#include "game/customization/OptionCycler.h"

namespace game {

DD_REGISTER_COMPONENT(CustomPanelScript)
DD_REGISTER_METHOD(CustomPanelScript, ToggleNext)
DD_REGISTER_METHOD(CustomPanelScript, TogglePrev)
void CustomPanelScript::Describe(engine::TypeBuilder<CustomPanelScript>& t) {
  // CurrentOption is not described as a field; it starts at 0.
  t.Field("Panels", &CustomPanelScript::Panels);
}

void CustomPanelScript::ToggleNext() { OptionCycler::Step(Panels, CurrentOption, +1); }
void CustomPanelScript::TogglePrev() { OptionCycler::Step(Panels, CurrentOption, -1); }

}  // namespace game
