/*
 * Draws a texture, through the part uvRect selects, over the element's rectangle in the graphic's
 * colour.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

DD_REGISTER_COMPONENT(RawImage)

void RawImage::Describe(TypeBuilder<RawImage>& t) {
  t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

Vec2 RawImage::PreferredSize() const {
  if (!texture) return {0, 0};
  // A 200 by 100 texture shown through a uvRect 0.5 wide and 1 high prefers 100 by 100.
  return {texture->Width() * uvRect.width, texture->Height() * uvRect.height};
}

void RawImage::Draw(UIRenderer& renderer) {
  Color c = DrawColor();
  if (c.a <= 0) return;
  RectTransform& rt = rectTransform();
  renderer.DrawRect(rt, rt.rect(), texture.get(), uvRect, c);
}

}  // namespace engine
