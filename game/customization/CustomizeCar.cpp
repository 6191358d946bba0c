/*
 * Steps through the car list with the same OptionCycler call for both buttons, by +1 or by -1.
 */
#include "game/customization/CustomizeCar.h"

#include "engine/ui/MethodRegistry.h"
#include "game/customization/OptionCycler.h"

namespace game {

DD_REGISTER_COMPONENT(CustomizeCar)
DD_REGISTER_METHOD(CustomizeCar, ToggleNext)
DD_REGISTER_METHOD(CustomizeCar, TogglePrev)
void CustomizeCar::Describe(engine::TypeBuilder<CustomizeCar>& t) { t.Field("Cars", &CustomizeCar::Cars); }

// CurrentOption is not a described field, so stepping begins from 0.
void CustomizeCar::ToggleNext() { OptionCycler::Step(Cars, CurrentOption, +1); }
void CustomizeCar::TogglePrev() { OptionCycler::Step(Cars, CurrentOption, -1); }

}  // namespace game
