/*
 * Binds a tab's type and screen to named fields, with UIScreen included because the header just
 * forward-declares it.
 */
#include "game/customization/ScreenData.h"

#include "game/customization/UIScreen.h"

namespace game {

DD_REGISTER_RECORD(ScreenData)
void ScreenData::Describe(engine::TypeBuilder<ScreenData>& t) {
  t.Field("type", &ScreenData::type).Field("screen", &ScreenData::screen);
}

}  // namespace game
