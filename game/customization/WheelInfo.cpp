/*
 * Registers the wheel design as a data asset and describes its three fields by name.
 */
#include "game/customization/WheelInfo.h"

namespace game {

DD_REGISTER_DATA_ASSET(WheelInfo)
void WheelInfo::Describe(engine::TypeBuilder<WheelInfo>& t) {
  t.Field("wheelId", &WheelInfo::wheelId)
      .Field("thumbNailSprite", &WheelInfo::thumbNailSprite)
      .Field("actualWheelSprite", &WheelInfo::actualWheelSprite);
}

}  // namespace game
