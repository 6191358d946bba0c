/*
 * Draws a single tinted quad, textured with the sprite's part of its texture, or plain when there
 * is no sprite. The preferred size converts the sprite's pixels to canvas units, and setting the
 * native size applies that result to both axes of the rectangle.
 */
#include "engine/ui/UIImage.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

// Content names it "Image", as designers know it.
DD_REGISTER_EXTERNAL(UIImage, "Image", Component, &UIImage::Describe)

void UIImage::Describe(TypeBuilder<UIImage>& t) {
  t.Base<Graphic>().Field("sprite", &UIImage::sprite).Field("preserveAspect", &UIImage::preserveAspect);
}

Vec2 UIImage::PreferredSize() const {
  if (!sprite) return {0, 0};
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit() : 100;
  Rect r = sprite->GetRect();
  // A sprite 64 pixels wide at 50 pixels per unit, with a reference of 100, measures 128 units. A
  // density of zero or less leaves the pixel size unscaled.
  float k = sprite->PixelsPerUnit() > 0 ? reference / sprite->PixelsPerUnit() : 1;
  return {r.width * k, r.height * k};
}

void UIImage::SetNativeSize() {
  if (!sprite) return;
  Vec2 s = PreferredSize();
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
}

void UIImage::Draw(UIRenderer& renderer) {
  Color c = DrawColor();
  if (c.a <= 0) return;
  RectTransform& rt = rectTransform();
  Rect r = rt.rect();
  if (sprite && preserveAspect && r.width > 0 && r.height > 0) {
    Rect s = sprite->GetRect();
    float aspect = s.height > 0 ? s.width / s.height : 1;
    // A rectangle wider than the sprite keeps its height and loses width, otherwise the reverse.
    // The pivot shares out the spare room: a square sprite in 200 by 100 with pivot 0.5 gets 50 on
    // either side.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) * rt.pivot().x, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) * rt.pivot().y, r.width, h};
    }
  }
  const Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
  renderer.DrawRect(rt, r, texture, sprite ? sprite->TextureRectUV() : Rect{0, 0, 1, 1}, c);
}

}  // namespace engine
