/*
 * Binds a prop's id, list picture and object template to named fields, so they can be authored as
 * a data asset.
 */
#include "game/customization/PropsInfo.h"

namespace game {

DD_REGISTER_DATA_ASSET(PropsInfo)
void PropsInfo::Describe(engine::TypeBuilder<PropsInfo>& t) {
  t.Field("id", &PropsInfo::id)
      .Field("thumbNailSprite", &PropsInfo::thumbNailSprite)
      .Field("propsObject", &PropsInfo::propsObject);
}

}  // namespace game
