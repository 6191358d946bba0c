/*
 * Binds a sticker's id, list picture and decal texture to named fields, so they can be authored as
 * a data asset.
 */
#include "game/customization/StickerInfo.h"

namespace game {

DD_REGISTER_DATA_ASSET(StickerInfo)
void StickerInfo::Describe(engine::TypeBuilder<StickerInfo>& t) {
  t.Field("id", &StickerInfo::id)
      .Field("thumbNailSprite", &StickerInfo::thumbNailSprite)
      .Field("decalTexture", &StickerInfo::decalTexture);
}

}  // namespace game
